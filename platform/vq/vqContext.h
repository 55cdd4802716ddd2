// Allocation-list and array-list contexts: the temporaries of a call are freed when it ends.
#pragma once

#include "vq/vqArray.h"

// Each enter returns the number of the context it opened. Leaving a context also leaves
// any context entered after it and not yet left; a number already left, or 0 (the top
// level, which is never left), does nothing.
int vqEnterNewAllocListContext();
// Frees the storage from vqCallocEx made since that no array took.
void vqRestorePreviousAllocListContext(int context);
int vqEnterNewArrayListContext();
// Destroys the temporaries made since, except the count arrays of keep, which become
// temporaries of the enclosing context. The flag word is the environment's; the stand-in
// frees in every case.
void vqExitArrayListContext(int context, vqArray_tag* const* keep, int count, int flag);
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
