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
        const ruPathState& state = rulo::environmentState();
        if (state.cwd && state.cwd == root)
            return 0;
        for (std::size_t i = 0; i < state.entries.size(); ++i) {
            if (state.entries[i] == root)
                return i + 1;
        }
    }
    return std::numeric_limits<std::size_t>::max();
}

} // namespace

const ruDir& ruSelectDirFirstOnPath(const ruDir& a, const ruDir& b)
{
    return rankOf(b) < rankOf(a) ? b : a;
}
