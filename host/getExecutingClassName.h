// getExecutingClassName: the class whose code runs, for handlers that act on its behalf.
#pragma once

#include <tesk/COSNameID.h>

namespace tesk {

/// The class name the file of the innermost running function that is not a
/// built-in gives; empty when none runs or it has no file.
COSNameID getExecutingClassName();

} // namespace tesk
