#include "dispatcher/Mfunction_handle.h"

#include "dispatcher/ExecutionStack.h"

Mfh_DOVRIK_fn::Mfh_DOVRIK_fn(MfunctionFacts facts)
    : facts_(std::move(facts))
{
}

void Mfh_DOVRIK_fn::dispatch_fh(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    MExecutionFrame frame(this);
    dispatch_mf(nlhs, plhs, nrhs, prhs);
}
