#include "objects/DovrikMultiListener.h"

#include <string>
#include <utility>

#include <fl/except.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSEventData.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

/// A copy that outlives the temporaries of the call: a shared copy off the array lists, then a
/// shared data copy of that, taken out of automatic clean-up. The given array is left as it is.
vqArray_tag* persistentCopy(const vqArray_tag* array)
{
    vqArray_tag* const unlisted = vqCreateSharedCopyNotOnArrayList(array);
    const ScopeExit dropUnlisted([unlisted] { vqDestroyArray(unlisted); });
    vqArray_tag* const kept = vqCreateSharedDataCopy(unlisted);
    vqSetArrayScope(kept, 0);
    return kept;
}

/// The first argument: the source as a 1-by-1 object array, or 0-by-0 double without one.
vqArray_tag* sourceArgument(const COSEventData* data)
{
    const COSInterfacePtr source = data ? data->getSource() : COSInterfacePtr();
    vqArray_tag* const made
        = source ? omCreateCOSInterfaceScalar(source) : vqCreateDoubleMatrix(0, 0, vqReal);
    const ScopeExit dropMade([made] { vqDestroyArray(made); });
    return persistentCopy(made);
}

/// The second argument: the event-data object. An event sent without data has none to give, and
/// the callback gets an empty double as for a missing source.
vqArray_tag* eventDataArgument(COSEventData* data)
{
    if (!data) {
        vqArray_tag* const empty = vqCreateDoubleMatrix(0, 0, vqReal);
        const ScopeExit dropEmpty([empty] { vqDestroyArray(empty); });
        return persistentCopy(empty);
    }
    vqArray_tag* const userData = data->getUserData();
    const ScopeExit giveBack([data, userData] { data->releaseUserData(userData); });
    return persistentCopy(userData);
}

} // namespace

DovrikMultiListener::~DovrikMultiListener()
{
    vqDestroyArray(functionHandle_);
}

void DovrikMultiListener::setFunctionHandle(vqArray_tag* handle)
{
    // Copied before the old one goes: the caller may pass back the array this holds.
    vqArray_tag* copy = nullptr;
    if (handle) {
        copy = vqCreateDeepCopy(handle);
        vqSetArrayScope(copy, 0);
    }
    std::swap(copy, functionHandle_);
    vqDestroyArray(copy);
}

void DovrikMultiListener::execute(COSEventData* data)
{
    vqArray_tag* arguments[2] = { nullptr, nullptr };
    const ScopeExit dropArguments([&arguments] {
        vqDestroyArray(arguments[0]);
        vqDestroyArray(arguments[1]);
    });
    arguments[0] = sourceArgument(data);
    arguments[1] = eventDataArgument(data);

    vq::TemporaryScope temporaries;
    try {
        vqArray_tag* result = nullptr;
        vqInvokeFunctionHandle(functionHandle_, 0, &result, 2, arguments);
        vqDestroyArray(result);
    } catch (const fl::except::IUserException& error) {
        // A failing callback must stop neither the code that raised the event nor the other
        // listeners: it is reported and the notification goes on.
        const char* id = nullptr;
        const char* message = nullptr;
        vqGetLastErrIdAndMsg(&id, &message);
        translateOutOfMemory([&] {
            const std::string text = message && *message ? std::string(message) : error.GetMessageTxt();
            vqWarningMsgId(DOVRIK::callback::error(text.c_str()));
        });
    }
    temporaries.leave();
}

} // namespace tesk
