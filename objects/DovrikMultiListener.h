// DovrikMultiListener: the multi-source listener whose operation calls a function handle of
// the environment's language; the instance data of listener objects.
#pragma once

#include <tesk/COSMultiListener.h>

struct vqArray_tag;

namespace tesk {

class COSEventData;

/// Calls its function handle with the event's source and event-data object. It owns a
/// deep copy of the callback, kept out of automatic clean-up. Made through
/// `COSMultiListener::create<DovrikMultiListener>()`, ended through `destroy`.
class DovrikMultiListener : public COSMultiListener {
public:
    ~DovrikMultiListener() override;

    /// The held callback, not a copy; null until one is set.
    vqArray_tag* getFunctionHandle() const { return functionHandle_; }
    /// Holds a deep copy of the array in place of the callback held before; null clears it.
    /// The class of the array is not checked here: the callers declare it.
    void setFunctionHandle(vqArray_tag* handle);

    /// Calls the callback with (source, event data). A user error of the callback becomes
    /// the callback warning and the call returns normally; any other error propagates.
    void execute(COSEventData* data) override;

protected:
    DovrikMultiListener() = default;

private:
    friend class COSMultiListener;

    vqArray_tag* functionHandle_ = nullptr;
};

} // namespace tesk
