#include "host/callDispOrDisplayFunction.h"

#include <dispatcher/Mdispatcher.h>
#include <vq/vq.h>
#include <vq/vqFunctionHandle.h>

#include "foundation/ScopeExit.h"
#include "foundation/TimedBin.h"
#include "foundation/findCalledFunction.h"

namespace tesk {

namespace {

// The profiling bins of finding a function and of calling it.
constexpr int kLookupBin = 7;
constexpr int kCallBin = 18;

} // namespace

void callDispOrDisplayFunction(const vqArray_tag* array, const char* functionName)
{
    // The function takes its input as writable; it only reads it.
    vqArray_tag* inputs[1] = { const_cast<vqArray_tag*>(array) };
    vqArray_tag* outputs[1] = {};
    const ScopeExit destroyOutput([&outputs] { vqDestroyArray(outputs[0]); });
    Mfunction_handle* function = nullptr;
    if (Mdispatcher* dispatcher = Mdispatcher::pDMain) {
        const TimedBin timed(kLookupBin);
        function = findCalledFunction(*dispatcher, functionName, 1, inputs);
    }
    const TimedBin timed(kCallBin);
    if (function)
        function->dispatch_fh(0, outputs, 1, inputs);
    else
        vqInvokeFunctionHandle(nullptr, 0, outputs, 1, inputs);
}

} // namespace tesk
