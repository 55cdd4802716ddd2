// The depth-first walk over the arrays held inside an array (cells, struct fields and fields of
// class-folder objects), with an explicit stack so that nesting is limited by memory only.
#pragma once

#include "types/ContainerStack.h"

namespace tesk {

/// The state of one walk, private to the call. The first 16 levels of nesting need no
/// allocation; deeper ones move the stack to the heap, which the state frees however the walk
/// ends.
class WalkState {
public:
    explicit WalkState(vqArray_tag* array)
        : root(array)
        , current(array)
    {
    }
    WalkState(const WalkState&) = delete;
    WalkState& operator=(const WalkState&) = delete;

    /// Unshares, outermost first, the containers on the path to the current leaf that this walk
    /// has not unshared yet, so that arrays sharing data with them keep their contents. Unsharing
    /// gives the held arrays new headers, so every inner container and the leaf are read again
    /// from their slots; the leaf read again becomes current and is returned.
    vqArray_tag* unsharePath();
    /// Ends the walk once the leaf handler returns.
    void stop() { stopped_ = true; }

    /// Visits every array held at any depth, calling the leaf handler on each array that is not
    /// a container: `bool leaf(WalkState&, vqArray_tag* leaf, vqArray_tag*& out)`. A handled
    /// leaf whose out differs from the array in its place is replaced by it. Gives the root,
    /// which changes when the root itself is replaced.
    template <class Leaf>
    vqArray_tag* walk(Leaf& leaf);

    vqArray_tag* root;
    vqArray_tag* current;

private:
    // Puts the array into the slot of the entry's container visited last.
    static void replaceLastVisited(const WalkEntry& entry, vqArray_tag* array);

    ContainerStack stack_;
    bool stopped_ = false;
};

template <class Leaf>
vqArray_tag* WalkState::walk(Leaf& leaf)
{
    current = root;
    for (;;) {
        if (isArrayContainer(current)) {
            stack_.push(current);
        } else {
            vqArray_tag* out = current;
            // The handler may read the leaf again into current when it unshares the path.
            if (leaf(*this, current, out) && out != current) {
                if (stack_.size() == 0) {
                    root = out;
                    return root;
                }
                replaceLastVisited(stack_[stack_.size() - 1], out);
            }
            if (stopped_)
                return root;
        }
        current = stack_.next();
        if (!current)
            return root;
    }
}

} // namespace tesk
