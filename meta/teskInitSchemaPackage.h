// Start-up of the meta package, called from the context's init.
#pragma once

namespace tesk {

/// Builds the meta package (its description and the bootstrap package).
void teskInitSchemaPackage();

} // namespace tesk
