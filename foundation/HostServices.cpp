#include "foundation/HostServices.h"

#include <dispatcher/Mdispatcher.h>
#include <vq/vq.h>

bool omIsExecutingFunction(vqArray_tag* handle, int /*argumentCount*/, vqArray_tag** /*arguments*/)
{
    // A handle of the stand-in names one function whatever the arguments, so the function the
    // handle resolves to is its target.
    const void* current = Mdispatcher::GetCurrentlyExecutingFunctionOnQueryableExecutionStack();
    if (!current)
        return false;
    return vqGetFunctionHandleTarget(handle) == current;
}
