#include "dispatcher/LanguageFunction.h"

#include "vq/vqFunctionHandle.h"

namespace mdsim {

namespace {

void callFunction(void* payload, int nout, vqArray_tag** outs, int nin, vqArray_tag** ins)
{
    static_cast<Mfh_DOVRIK_fn*>(payload)->dispatch_fh(nout, outs, nin, ins);
}

} // namespace

LanguageFunction::LanguageFunction(MfunctionFacts facts, FunctionBody body)
    : Mfh_DOVRIK_fn(nullptr, std::move(facts))
    , body_(std::move(body))
{
}

void LanguageFunction::dispatch_mf(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    if (body_)
        body_(nlhs, plhs, nrhs, prhs);
}

vqArray_tag* createFunctionHandle(Mfh_DOVRIK_fn& function)
{
    return vqCreateFunctionHandle(callFunction, &function, nullptr, nullptr);
}

} // namespace mdsim
