#include "rulo/ruPathOrder.h"

#include "rulo/ruPathState.h"

#include <cstddef>
#include <limits>

namespace {

// Where the folder's entry stands among the roots the path searches; after all of them when it
// is not valid or its entry has left the path.
std::size_t rankOf(const ruDir& folder)
{
    const ruFolderRecord* record = rulo::validRecord(folder);
    if (record) {
        const auto root = record->root.lock();
        const auto roots = rulo::searchRoots(rulo::environmentState());
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (roots[i] == root)
                return i;
        }
    }
    return std::numeric_limits<std::size_t>::max();
}

} // namespace

const ruDir& ruSelectDirFirstOnPath(const ruDir& a, const ruDir& b)
{
    return rankOf(b) < rankOf(a) ? b : a;
}
