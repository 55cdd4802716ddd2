#include "types/ArrayReferenceWalk.h"

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include <cstdint>
#include <cstring>

namespace tesk {

namespace {

vqArray_tag* slotAt(const vqArray_tag* container, std::size_t slot)
{
    // The const read: a writing read would unshare the container.
    return static_cast<vqArray_tag* const*>(vqGetData(container))[slot];
}

std::size_t slotCount(const vqArray_tag* container)
{
    const std::size_t elements = vqGetNumberOfElements(container);
    if (container->classID() == vqCellClass)
        return elements;
    return elements * static_cast<std::size_t>(vqGetNumberOfFields(container));
}

} // namespace

bool isArrayContainer(const vqArray_tag* array)
{
    const vqClassID id = array->classID();
    return id == vqCellClass || id == vqStructClass || id == vqObjectClass;
}

WalkState::~WalkState()
{
    if (entries_ != inline_)
        utFree(entries_);
}

void WalkState::push(vqArray_tag* container)
{
    if (size_ == capacity_) {
        if (capacity_ > SIZE_MAX / sizeof(WalkEntry) - kInlineEntries)
            throw COSOutOfMemoryException();
        const std::size_t capacity = capacity_ + kInlineEntries;
        void* grown = entries_ == inline_ ? utMalloc(capacity * sizeof(WalkEntry))
                                          : utRealloc(entries_, capacity * sizeof(WalkEntry));
        if (!grown)
            throw COSOutOfMemoryException();
        if (entries_ == inline_)
            std::memcpy(grown, inline_, sizeof inline_);
        entries_ = static_cast<WalkEntry*>(grown);
        capacity_ = capacity;
    }
    entries_[size_++] = WalkEntry { container, 0, slotCount(container), false };
}

bool WalkState::advance()
{
    while (size_ > 0) {
        WalkEntry& entry = entries_[size_ - 1];
        while (entry.next < entry.slots) {
            if (vqArray_tag* held = slotAt(entry.container, entry.next++)) {
                current = held;
                return true;
            }
        }
        --size_;
    }
    return false;
}

void WalkState::replaceLastVisited(const WalkEntry& entry, vqArray_tag* array)
{
    vqSetCell_730(entry.container, entry.next - 1, array);
}

vqArray_tag* WalkState::unsharePath()
{
    std::size_t first = 0;
    for (std::size_t i = size_; i-- > 0;) {
        if (entries_[i].unshared) {
            first = i + 1;
            break;
        }
    }
    for (std::size_t i = first; i < size_; ++i) {
        WalkEntry& entry = entries_[i];
        vqArray_tag* unshared = vqUnshareShallowEx(entry.container, static_cast<int>(size_));
        if (unshared != entry.container) {
            if (i == 0)
                root = unshared;
            else
                replaceLastVisited(entries_[i - 1], unshared);
            entry.container = unshared;
        }
        entry.unshared = true;
        if (i + 1 < size_)
            entries_[i + 1].container = slotAt(entry.container, entry.next - 1);
    }
    current = size_ == 0 ? root : slotAt(entries_[size_ - 1].container, entries_[size_ - 1].next - 1);
    return current;
}

} // namespace tesk
