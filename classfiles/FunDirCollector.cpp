#include "classfiles/FunDirCollector.h"

#include "classfiles/MClassLookupEnv.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

bool FunDirCollector::inspectDirectory(const ruDir& folder)
{
    // The class file's own folder is searched with the class file.
    if (!lookupEnv_.isPrimaryDir(folder))
        translateOutOfMemory([&] { folders_.push_back(folder); });
    return false;
}

} // namespace tesk
