// Functions of the environment's language played by C++ bodies, and handles to call them by.
#pragma once

#include "dispatcher/Mfunction_handle.h"

#include <functional>

namespace tesk {
class COSInterface;
}

namespace mdsim {

using FunctionBody = std::function<void(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)>;

// A function whose calls run the body in a frame that shows the given facts; it belongs to the
// module when one is given (a local function of a file).
class LanguageFunction final : public Mfh_DOVRIK_fn {
public:
    LanguageFunction(MfunctionFacts facts, FunctionBody body, Mlm_DOVRIK_fn* module = nullptr);

protected:
    void dispatch_mf(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) override;

private:
    FunctionBody body_;
};

// A function-handle value whose calls call the function, which is then the handle's target. The
// handle does not own the function, which must outlive the handle's calls.
vqArray_tag* createFunctionHandle(Mfh_DOVRIK_fn& function);
// The same, for a function whose workspace is an object of the class system (a nested or
// anonymous function's variables): copies of the handle share the binding, which goes with the
// last of them. The handle holds no reference on the object, which must outlive the handle.
vqArray_tag* createFunctionHandle(Mfh_DOVRIK_fn& function, tesk::COSInterface* workspaceObject);

} // namespace mdsim

// The object that a handle holds as its workspace; null for a handle without one, for any
// other array and for null.
tesk::COSInterface* mdGetFunctionHandleWSObj(const vqArray_tag* handle);

// Whether the array is a handle to a function of the environment's language (made by
// createFunctionHandle); false for handles of other makers and for anything else.
bool mdIsDOVRIKFunctionHandle(const vqArray_tag* handle);
// The function a call of such a handle with these inputs reaches: here always the function it was
// made for. Null for any other array.
Mfh_DOVRIK_fn* mdGetDOVRIKFunctionFromHandle(const vqArray_tag* handle, int nargs, vqArray_tag** args);
