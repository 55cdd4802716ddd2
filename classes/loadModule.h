// Loading a dispatcher module and completing its load.
#pragma once

class Mlm_DOVRIK_fn;

namespace tesk {

/// Loads an unloaded module with interrupts held off; when the load leaves
/// its first operation pending, the mark is cleared and the operation runs.
/// Errors of either pass to the caller.
void loadModule(Mlm_DOVRIK_fn* module);

} // namespace tesk
