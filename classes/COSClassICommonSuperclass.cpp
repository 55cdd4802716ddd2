// The most specific class two classes of one heterogeneous hierarchy share.
#include <algorithm>
#include <vector>

#include "classes/COSClassI.h"

namespace tesk {

COSClassI* COSClassI::determineMostSpecificCommonSuperclass(const COSClassI* other) const
{
    if (!other)
        return nullptr;
    const std::vector<COSNameID>& mine = heterogeneousSuperclasses_;
    const std::vector<COSNameID>& theirs = other->heterogeneousSuperclasses_;
    const std::size_t shorter = std::min(mine.size(), theirs.size());
    if (shorter == 0 || mine[0] != theirs[0])
        return nullptr;
    std::size_t shared = 1;
    while (shared < shorter && mine[shared] == theirs[shared])
        ++shared;
    return igetClass(mine[shared - 1], false);
}

} // namespace tesk
