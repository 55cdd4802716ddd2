// Allocation-list and array-list contexts: the temporaries of a call are freed when it ends.
#pragma once

#include <cstddef>

#include "vq/vqArray.h"

namespace vq::detail {

// The contexts of one kind entered and not left, the top level included, and of them those
// entered above the made frames and not made yet. A context that nothing lands in (most
// listener runs) costs two counts; it is made, empty, before anything is listed on or taken
// into a context of that depth, so nobody sees the difference. The counts are here so that
// entering and leaving such a context stays inline; the frames are vqContext.cpp's.
struct ContextCounts {
    std::size_t depth = 1;
    std::size_t deferred = 0;
};
extern ContextCounts gAllocLists;
extern ContextCounts gArrayLists;

// Context numbers are ints.
inline constexpr std::size_t kMostContexts = 0x7fffffff;

[[noreturn]] void raiseTooManyContexts();
// Leave the made frames from context on (vqContext.cpp).
void leaveAllocFrames(std::size_t context);
void leaveListFrames(std::size_t context);
// Makes the kept arrays temporaries of the context below.
void keepOnEnclosing(int context, vqArray_tag* const* keep, int count);

inline int enterContext(ContextCounts& counts)
{
    if (counts.depth >= kMostContexts) [[unlikely]]
        raiseTooManyContexts();
    ++counts.deferred;
    return static_cast<int>(counts.depth++);
}

// Leaves the contexts from context on when none of them was made; false when made ones are
// left to leave. A context already left, or 0, the top level, is no open one: nothing to do.
inline bool leaveUnmade(int context, ContextCounts& counts)
{
    if (context < 1 || static_cast<std::size_t>(context) >= counts.depth)
        return true;
    if (static_cast<std::size_t>(context) < counts.depth - counts.deferred)
        return false;
    counts.deferred -= counts.depth - static_cast<std::size_t>(context);
    counts.depth = static_cast<std::size_t>(context);
    return true;
}

} // namespace vq::detail

// Each enter returns the number of the context it opened. Leaving a context also leaves
// any context entered after it and not yet left; a number already left, or 0 (the top
// level, which is never left), does nothing. Inline: every notification that runs a listener
// enters and leaves one of each.
inline int vqEnterNewAllocListContext()
{
    return vq::detail::enterContext(vq::detail::gAllocLists);
}
// Frees the storage from vqCallocEx made since that no array took.
inline void vqRestorePreviousAllocListContext(int context)
{
    if (!vq::detail::leaveUnmade(context, vq::detail::gAllocLists))
        vq::detail::leaveAllocFrames(static_cast<std::size_t>(context));
}
inline int vqEnterNewArrayListContext()
{
    return vq::detail::enterContext(vq::detail::gArrayLists);
}
// Destroys the temporaries made since, except the count arrays of keep, which become
// temporaries of the enclosing context. The flag word is the environment's; the stand-in
// frees in every case.
inline void vqExitArrayListContext(int context, vqArray_tag* const* keep, int count, int /*flag*/)
{
    using namespace vq::detail;
    if (context < 1 || static_cast<std::size_t>(context) >= gArrayLists.depth)
        return;
    if (keep && count > 0)
        keepOnEnclosing(context, keep, count);
    if (!leaveUnmade(context, gArrayLists))
        leaveListFrames(static_cast<std::size_t>(context));
}
// Scope 0 takes the array out of automatic clean-up; another value makes a kept array a
// temporary of the current context again.
void vqSetArrayScope(vqArray_tag* array, int scope);
// Readies an array that a property is to hold and returns it: here it is taken out of automatic
// clean-up (scope 0), which an array on no list already is.
vqArray_tag* vqPreparePropertyValueForContainment(vqArray_tag* array);

namespace vq {

// Holds an allocation-list context open until leave() or the end of its lifetime.
class AllocListScope {
public:
    AllocListScope()
        : context_(vqEnterNewAllocListContext())
    {
    }
    ~AllocListScope() { leave(); }
    AllocListScope(const AllocListScope&) = delete;
    AllocListScope& operator=(const AllocListScope&) = delete;

    void leave()
    {
        if (!left_)
            vqRestorePreviousAllocListContext(context_);
        left_ = true;
    }

private:
    int context_;
    bool left_ = false;
};

// Holds an array-list context open until leave() or the end of its lifetime; only leave()
// can exempt a result, so an error unwinding through it frees everything.
class ArrayListScope {
public:
    ArrayListScope()
        : context_(vqEnterNewArrayListContext())
    {
    }
    ~ArrayListScope() { leave(); }
    ArrayListScope(const ArrayListScope&) = delete;
    ArrayListScope& operator=(const ArrayListScope&) = delete;

    void leave(vqArray_tag* keep = nullptr)
    {
        if (!left_)
            vqExitArrayListContext(context_, &keep, keep ? 1 : 0, 1);
        left_ = true;
    }

private:
    int context_;
    bool left_ = false;
};

// The usual pair around a call: an allocation-list, then an array-list context, left in the
// order restore, then exit.
class TemporaryScope {
public:
    TemporaryScope() = default;
    ~TemporaryScope() { leave(); }
    TemporaryScope(const TemporaryScope&) = delete;
    TemporaryScope& operator=(const TemporaryScope&) = delete;

    void leave(vqArray_tag* keep = nullptr)
    {
        alloc_.leave();
        arrays_.leave(keep);
    }

private:
    AllocListScope alloc_;
    ArrayListScope arrays_;
};

} // namespace vq

namespace vqsim {

// Array headers made and not yet destroyed.
long liveArrays();
// Contexts entered and not yet left (0 at the top level).
int arrayListDepth();
int allocListDepth();

} // namespace vqsim
