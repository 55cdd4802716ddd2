#include "types/ArrayReferenceWalk.h"

namespace tesk {

void WalkState::replaceLastVisited(const WalkEntry& entry, vqArray_tag* array)
{
    vqSetCell_730(entry.container, entry.next - 1, array);
}

vqArray_tag* WalkState::unsharePath()
{
    const std::size_t depth = stack_.size();
    std::size_t first = 0;
    for (std::size_t i = depth; i-- > 0;) {
        if (stack_[i].unshared) {
            first = i + 1;
            break;
        }
    }
    for (std::size_t i = first; i < depth; ++i) {
        WalkEntry& entry = stack_[i];
        vqArray_tag* unshared = vqUnshareShallowEx(entry.container, static_cast<int>(depth));
        if (unshared != entry.container) {
            if (i == 0)
                root = unshared;
            else
                replaceLastVisited(stack_[i - 1], unshared);
            entry.container = unshared;
        }
        entry.unshared = true;
        if (i + 1 < depth)
            stack_[i + 1].container = containerSlot(entry.container, entry.next - 1);
    }
    current = depth == 0 ? root : containerSlot(stack_[depth - 1].container, stack_[depth - 1].next - 1);
    return current;
}

} // namespace tesk
