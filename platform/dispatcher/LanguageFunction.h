// Functions of the environment's language played by C++ bodies, and handles to call them by.
#pragma once

#include "dispatcher/Mfunction_handle.h"

#include <functional>

namespace mdsim {

using FunctionBody = std::function<void(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)>;

// A function whose calls run the body in a frame that shows the given facts.
class LanguageFunction final : public Mfh_DOVRIK_fn {
public:
    LanguageFunction(MfunctionFacts facts, FunctionBody body);

protected:
    void dispatch_mf(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) override;

private:
    FunctionBody body_;
};

// A function-handle value whose calls call the function, which is then the handle's target. The
// handle does not own the function, which must outlive the handle's calls.
vqArray_tag* createFunctionHandle(Mfh_DOVRIK_fn& function);

} // namespace mdsim
