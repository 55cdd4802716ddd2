// PathEventCallbacks: where the path-event router sends folder changes of the search path.
#pragma once

#include <rulo/ruDir.h>

namespace tesk {

/// The class-file side's updates for folders entering and leaving the search path; each takes
/// its own copy of the folder.
struct PathEventCallbacks {
    void (*createPackageFcn)(ruDir folder);
    void (*addClassFcn)(ruDir folder);
    void (*removePackageFcn)(ruDir folder);
    void (*removeClassFcn)(ruDir folder);
    void (*removePathFcn)(ruDir folder);
};

/// Installs a table and answers the one it replaces. The class-file side's callbacks are
/// installed from the start.
PathEventCallbacks setPathEventCallbacks(const PathEventCallbacks& callbacks);
const PathEventCallbacks& getPathEventCallbacks();

/// The router the search path calls: event 5 (a folder added), 4 (a folder removed) and 9 (a
/// path entry removed) reach the callbacks; every other event is ignored.
void routePathEvent(int event, ruDir folder);

} // namespace tesk
