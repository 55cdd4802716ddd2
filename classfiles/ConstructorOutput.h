// ConstructorOutput: the first output of a class-file constructor for the life of one call.
#pragma once

#include <tesk/COSValue.h>

struct vqArray_tag;

namespace tesk {

/// Readies the outputs of a constructor call and cleans up after it, also when the call
/// fails. A call always gives one output, so a count of 0 becomes 1. An array the caller
/// put into the first output is held aside (out of the temporaries) and destroyed at the
/// end, and the slot starts empty. Without outputs to write to, the call writes to a slot
/// of its own, whose result is destroyed at the end and the count left at 0.
class ConstructorOutput {
public:
    ConstructorOutput(int& outputCount, COSValue* outputs);
    ~ConstructorOutput();
    ConstructorOutput(const ConstructorOutput&) = delete;
    ConstructorOutput& operator=(const ConstructorOutput&) = delete;

    /// The output slots the call writes to: the caller's, or the own one.
    COSValue* outputs() const { return outputs_; }
    /// An empty first output becomes a shared data copy of the object array of the current
    /// construction record, when there is one: a constructor that gives nothing back still
    /// yields the object it built.
    void fillFromRecord();

private:
    int& outputCount_;
    COSValue* outputs_;
    COSValue ownSlot_;
    vqArray_tag* kept_ = nullptr;
};

} // namespace tesk
