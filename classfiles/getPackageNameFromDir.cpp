#include "classfiles/PathCallbacks.h"

#include <vector>

#include "foundation/OutOfMemory.h"

namespace tesk {

int getPackageNameFromDir(const ruDir& folder, std::string& name)
{
    name.clear();
    return translateOutOfMemory([&] {
        std::vector<ruDir> levels;
        for (ruDir at = folder; ruGetDirType(at) == kRuPackageDir; at = ruGetParentDir(at))
            levels.push_back(at);
        for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
            if (!name.empty())
                name += '.';
            name += ruGetBaseDirName(*level);
        }
        return static_cast<int>(levels.size());
    });
}

} // namespace tesk
