/*
 * Forwards a method call to a built-in function, which is looked up once and cached for the
 * running dispatcher. Inputs become arrays, the function fills a row of result slots, and the
 * results are copied back as values.
 */
#include "display/DefaultBuiltinMethodMI.h"

#include <algorithm>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/ImplicitMethods.h"

#include "foundation/OutOfMemory.h"

namespace tesk {

DefaultBuiltinMethodMI::DefaultBuiltinMethodMI(COSClassI* cls, const char* name)
    : DefaultMethodBase(cls, createForwardingSignature())
    , name_(name)
{
}

Mfh_DOVRIK_fn* CachedBuiltin::find(const char* name, bool askObjectSystem)
{
    Mdispatcher* dispatcher = Mdispatcher::pDMain;
    if (!dispatcher)
        return nullptr;
    // A function found under another dispatcher went with it.
    if (function_ && dispatcher_ == dispatcher)
        return function_;
    // If the search raises, neither member has changed, so the next call searches again.
    function_ = findBuiltin(*dispatcher, name, askObjectSystem);
    dispatcher_ = dispatcher;
    return function_;
}

Mfh_DOVRIK_fn* DefaultBuiltinMethodMI::getFcn() const
{
    return function_.find(name_.getText(), true);
}

void DefaultBuiltinMethodMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    forwardToBuiltin(getFcn(), outputCount, outputs, inputCount, inputs);
}

void forwardToBuiltin(
    Mfh_DOVRIK_fn* function, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs)
{
    // An outputCount of 0 still gets one slot, and 3 gets three.
    const int slots = std::max(1, outputCount);
    std::vector<vqArray_tag*> results;
    // The slots start as null, so outputs the function does not fill, or all of them without a
    // function, come back null.
    translateOutOfMemory([&] { results.assign(static_cast<std::size_t>(slots), nullptr); });
    std::vector<vqArray_tag*> arrays = inputArrays(inputCount, inputs);
    if (function)
        function->dispatch_fh(outputCount, results.data(), static_cast<int>(arrays.size()), arrays.data());
    // A count of 0 becomes 1 when the single slot was filled, so outputs needs room for one value
    // even then.
    if (outputCount == 0 && results[0])
        outputCount = slots;
    for (int i = 0; i < outputCount; ++i)
        outputs[i] = COSValue(results[static_cast<std::size_t>(i)]);
}

} // namespace tesk
