// The search path's folder changes, turned into package and class updates.
#include <tesk/omInitOpaqueTESKInterface.h>

#include "host/PathEventCallbacks.h"

namespace tesk {

void routePathEvent(int event, ruDir folder)
{
    const PathEventCallbacks& callbacks = getPathEventCallbacks();
    if (event == kRuPathEntryRemoved) {
        callbacks.removePathFcn(folder);
        return;
    }
    if (event != kRuDirAdded && event != kRuDirRemoved)
        return;
    const int type = ruGetDirType(folder);
    const ruDir pathDir = ruGetPathDir(folder);
    // A path entry that is itself a package folder adds nothing: packages come only from the
    // folders that hold them.
    if (ruGetBaseDirName(pathDir)[0] == '+')
        return;
    if (event == kRuDirAdded) {
        if (type == kRuPackageDir)
            callbacks.createPackageFcn(folder);
        callbacks.addClassFcn(folder);
        return;
    }
    if (type == kRuPackageDir)
        callbacks.removePackageFcn(folder);
    // The folder's classes stay while the folder is still reached as the current folder.
    const bool stillReachable = ruGetDirType(pathDir) == kRuOrdinaryDir
        ? ruIsCWDOnPath(ruGetPathOfDir(pathDir))
        : ruIsPathDirAlsoCWD(pathDir);
    if (!stillReachable)
        callbacks.removeClassFcn(folder);
}

} // namespace tesk

void omRegisterPathInterest(const ruPath& path)
{
    ruRegisterPathInterest(path, tesk::routePathEvent);
    const ruDir current = ruGetCWD(path);
    ruDir previous;
    for (ruDir next = ruGetPackageDirs(current, previous); ruGetDirType(next) != kRuNoDir;
         next = ruGetPackageDirs(current, previous)) {
        tesk::getPathEventCallbacks().createPackageFcn(next);
        previous = next;
    }
}
