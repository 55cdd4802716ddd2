#include <dispatcher/Mdispatcher.h>
#include <tesk/teskFunctionHandles.h>

#include "foundation/HostServices.h"

namespace {

// The function whose own code runs now: a name starting with "_" is the dispatcher's helper
// frame, which stands for the innermost function that is not built in.
Mfh_DOVRIK_fn* currentFunction()
{
    Mfh_DOVRIK_fn* current = Mdispatcher::GetCurrentlyExecutingFunctionOnQueryableExecutionStack();
    if (current && current->get_complete_name()[0] == '_')
        current = Mdispatcher::GetCurrentlyExecutingFunctionNotBuiltinOnQueryableExecutionStack();
    return current;
}

} // namespace

bool omIsExecutingFunction(vqArray_tag* handle, int argumentCount, vqArray_tag** arguments)
{
    Mfh_DOVRIK_fn* current = currentFunction();
    if (!current)
        return false;
    if (!mdIsDOVRIKFunctionHandle(handle))
        return current == teskGetFunctionFromFunctionHandle(handle);
    Mfh_DOVRIK_fn* target = mdGetDOVRIKFunctionFromHandle(handle, argumentCount, arguments);
    if (!target)
        return false;
    if (target == current)
        return true;
    // An adaptor stands for the code it calls into: it is executing while the user function it
    // called runs.
    if (target->get_FunctionType() == kAdaptorFunctionType && current->is_user_function()
        && current->get_FunctionType() != kAdaptorFunctionType)
        return target == Mdispatcher::GetPreviouslyExecutingFunctionScopeOnQueryableExecutionStack();
    return false;
}
