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
// Any leave but the one below (vqContext.cpp).
void restoreAllocListContext(int context);
void exitArrayListContext(int context, vqArray_tag* const* keep, int count);

inline int enterContext(ContextCounts& counts)
{
    if (counts.depth >= kMostContexts) [[unlikely]]
        raiseTooManyContexts();
    ++counts.deferred;
    return static_cast<int>(counts.depth++);
}

// Most leaves: the innermost context, and nothing was made in it. Only the top level is ever
// made below it when none is deferred, so the context is never 0 here.
inline bool leaveInnermostUnmade(int context, ContextCounts& counts)
{
    if (static_cast<std::size_t>(context) + 1 != counts.depth || counts.deferred == 0)
        return false;
    counts.depth = static_cast<std::size_t>(context);
    --counts.deferred;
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
    if (!vq::detail::leaveInnermostUnmade(context, vq::detail::gAllocLists))
        vq::detail::restoreAllocListContext(context);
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
    if ((count > 0 && keep) || !vq::detail::leaveInnermostUnmade(context, vq::detail::gArrayLists))
        vq::detail::exitArrayListContext(context, keep, count);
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
