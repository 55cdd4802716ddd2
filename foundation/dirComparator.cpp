#include "foundation/dirComparator.h"

#include <algorithm>

#include <rulo/ruPathOrder.h>

namespace tesk {

bool dirComparator(const ruDir& a, const ruDir& b, const ruPath& path)
{
    const bool aValid = ruIsDirHandleValid(a);
    const bool bValid = ruIsDirHandleValid(b);
    if (aValid != bValid)
        return aValid;
    if (!aValid || a == b)
        return false;
    const bool aOnPath = ruGetPathOfDir(a) == path;
    const bool bOnPath = ruGetPathOfDir(b) == path;
    if (aOnPath != bOnPath)
        return aOnPath;
    if (!aOnPath)
        return false;
    // Asked with b first, a is chosen only when the path reaches it strictly
    // earlier, which keeps the order strict for folders of one entry.
    return &ruSelectDirFirstOnPath(b, a) == &a;
}

void sortFolders(std::vector<ruDir>& folders, const ruPath& path)
{
    std::stable_sort(folders.begin(), folders.end(),
        [&path](const ruDir& a, const ruDir& b) { return dirComparator(a, b, path); });
}

} // namespace tesk
