/*
 * Walks nested arrays depth first, with a stack of containers in place of recursion. When a caller
 * pushes each array from next that isArrayContainer accepts, its slots are visited before the
 * remaining ones of the container around it. A null from next ends the walk.
 */
#include "types/ContainerStack.h"

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include <cstdint>
#include <cstring>

namespace tesk {

namespace {

std::size_t slotCount(const vqArray_tag* container)
{
    const std::size_t elements = vqGetNumberOfElements(container);
    if (container->classID() == vqCellClass)
        return elements;
    // A struct array of 2 elements with 3 fields has 6 slots.
    return elements * static_cast<std::size_t>(vqGetNumberOfFields(container));
}

} // namespace

bool isArrayContainer(const vqArray_tag* array)
{
    const vqClassID id = array->classID();
    return id == vqCellClass || id == vqStructClass || id == vqObjectClass;
}

vqArray_tag* containerSlot(const vqArray_tag* container, std::size_t slot)
{
    // The const read: a writing read would unshare the container.
    return static_cast<vqArray_tag* const*>(vqGetData(container))[slot];
}

ContainerStack::~ContainerStack()
{
    if (entries_ != inline_)
        utFree(entries_);
}

void ContainerStack::push(vqArray_tag* container)
{
    if (size_ == capacity_) {
        if (capacity_ > SIZE_MAX / sizeof(WalkEntry) - kInlineEntries)
            throw COSOutOfMemoryException();
        const std::size_t capacity = capacity_ + kInlineEntries;
        // The inline entries are no heap block, so the first growth allocates and copies all 16; a
        // failed utRealloc leaves the old block for the destructor to free.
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

vqArray_tag* ContainerStack::next()
{
    while (size_ > 0) {
        WalkEntry& entry = entries_[size_ - 1];
        while (entry.next < entry.slots) {
            // The index moves on before the return, so after a pushed child is finished the walk
            // resumes at the following slot.
            if (vqArray_tag* held = containerSlot(entry.container, entry.next++))
                return held;
        }
        --size_;
    }
    return nullptr;
}

} // namespace tesk
