/*
 * Wraps C++ bodies as functions of the language and makes handle values that call them. A handle
 * pairs a call routine with a payload: the function itself for a plain handle, or a counted
 * WorkspaceBinding for one with a workspace. The queries at the end recognise a handle by
 * comparing its call routine with the two defined here, and only then know the payload's type.
 */
#include "dispatcher/LanguageFunction.h"

#include "vq/vqFunctionHandle.h"

#include <memory>

namespace mdsim {

namespace {

void callFunction(void* payload, int nout, vqArray_tag** outs, int nin, vqArray_tag** ins)
{
    static_cast<Mfh_DOVRIK_fn*>(payload)->dispatch_fh(nout, outs, nin, ins);
}

// A function bound to its workspace, shared by the copies of its handle.
struct WorkspaceBinding {
    Mfh_DOVRIK_fn* function;
    tesk::COSInterface* workspaceObject;
    // Starts at 1 for the handle first made; copyBinding adds one, and destroyBinding takes one
    // off and deletes the binding at zero.
    int handles;
};

void callWorkspaceFunction(void* payload, int nout, vqArray_tag** outs, int nin, vqArray_tag** ins)
{
    static_cast<WorkspaceBinding*>(payload)->function->dispatch_fh(nout, outs, nin, ins);
}

void copyBinding(void* payload)
{
    ++static_cast<WorkspaceBinding*>(payload)->handles;
}

void destroyBinding(void* payload)
{
    auto* binding = static_cast<WorkspaceBinding*>(payload);
    if (--binding->handles == 0)
        delete binding;
}

} // namespace

LanguageFunction::LanguageFunction(MfunctionFacts facts, FunctionBody body, Mlm_DOVRIK_fn* module)
    : Mfh_DOVRIK_fn(module, std::move(facts))
    , body_(std::move(body))
{
}

void LanguageFunction::dispatch_mf(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    // Calling an empty std::function would raise bad_function_call; without a body the call does
    // nothing and leaves the outputs as they were.
    if (body_)
        body_(nlhs, plhs, nrhs, prhs);
}

vqArray_tag* createFunctionHandle(Mfh_DOVRIK_fn& function)
{
    // Copies share the bare function pointer, so there is no copy or destroy routine to give.
    return vqCreateFunctionHandle(callFunction, &function, nullptr, nullptr);
}

vqArray_tag* createFunctionHandle(Mfh_DOVRIK_fn& function, tesk::COSInterface* workspaceObject)
{
    auto binding = std::make_unique<WorkspaceBinding>(WorkspaceBinding { &function, workspaceObject, 1 });
    vqArray_tag* handle
        = vqCreateFunctionHandle(callWorkspaceFunction, binding.get(), copyBinding, destroyBinding);
    // Given up only once the handle exists: if creating it raises, the unique_ptr still deletes
    // the binding.
    binding.release();
    return handle;
}

} // namespace mdsim

tesk::COSInterface* mdGetFunctionHandleWSObj(const vqArray_tag* handle)
{
    // This test must come before the cast, because the payload of a plain handle is a function and
    // not a WorkspaceBinding.
    if (vqGetFunctionHandleCall(handle) != mdsim::callWorkspaceFunction)
        return nullptr;
    return static_cast<const mdsim::WorkspaceBinding*>(vqGetFunctionHandleTarget(handle))->workspaceObject;
}

bool mdIsDOVRIKFunctionHandle(const vqArray_tag* handle)
{
    const vqFunctionHandleCall call = vqGetFunctionHandleCall(handle);
    return call && (call == mdsim::callFunction || call == mdsim::callWorkspaceFunction);
}

Mfh_DOVRIK_fn* mdGetDOVRIKFunctionFromHandle(const vqArray_tag* handle, int /*nargs*/, vqArray_tag** /*args*/)
{
    const vqFunctionHandleCall call = vqGetFunctionHandleCall(handle);
    const void* target = vqGetFunctionHandleTarget(handle);
    if (call == mdsim::callFunction)
        return static_cast<Mfh_DOVRIK_fn*>(const_cast<void*>(target));
    if (call == mdsim::callWorkspaceFunction)
        return static_cast<const mdsim::WorkspaceBinding*>(target)->function;
    return nullptr;
}
