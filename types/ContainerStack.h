// ContainerStack: the containers on the path of a depth-first walk over the arrays held inside an
// array (cells, struct fields and fields of class-folder objects), kept without recursion.
#pragma once

#include <vq/vq.h>

#include <cstddef>

namespace tesk {

/// One container on the path from the root to the array the walk looks at.
struct WalkEntry {
    vqArray_tag* container;
    std::size_t next; // the slot to visit next; the one just visited is next - 1
    std::size_t slots;
    bool unshared; // unshared by the reference conversion already
};

/// Cells, structs and class-folder objects: the arrays whose slots hold arrays.
bool isArrayContainer(const vqArray_tag* array);

/// The array in a slot of a container, read without unsharing the container.
vqArray_tag* containerSlot(const vqArray_tag* container, std::size_t slot);

/// The first 16 entries live inside the stack, so that shallow values cost no allocation; deeper
/// nesting moves the entries to the heap, 16 more at a time, which the stack frees however the
/// walk ends. It must stay where it was made: the entries may point into it.
class ContainerStack {
public:
    ContainerStack() = default;
    ~ContainerStack();
    ContainerStack(const ContainerStack&) = delete;
    ContainerStack& operator=(const ContainerStack&) = delete;

    /// Enters a container with every slot still to visit; raises COSOutOfMemoryException when
    /// the stack cannot grow.
    void push(vqArray_tag* container);
    /// The next array held in the innermost container that has slots left, leaving the
    /// containers whose slots are all visited; empty slots are passed over. Null when no
    /// container is left. The container of the array stays on top until the next call.
    vqArray_tag* next();

    std::size_t size() const { return size_; }
    WalkEntry& operator[](std::size_t index) { return entries_[index]; }

private:
    static constexpr std::size_t kInlineEntries = 16;

    WalkEntry inline_[kInlineEntries] {};
    WalkEntry* entries_ = inline_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInlineEntries;
};

} // namespace tesk
