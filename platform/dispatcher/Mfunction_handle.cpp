#include "dispatcher/Mfunction_handle.h"

#include "dispatcher/ExecutionStack.h"
#include "dispatcher/LanguageModule.h"

Mfh_DOVRIK_fn::Mfh_DOVRIK_fn(Mlm_DOVRIK_fn* module, MfunctionFacts facts)
    : module_(module)
    , facts_(std::move(facts))
{
    if (module_)
        module_->enter_function(this);
}

Mfh_DOVRIK_fn::~Mfh_DOVRIK_fn()
{
    if (module_)
        module_->remove_function(this);
}

void Mfh_DOVRIK_fn::dispatch_fh(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    MExecutionFrame frame(this);
    dispatch_mf(nlhs, plhs, nrhs, prhs);
}

void Mfh_DOVRIK_fn::compute_closure(const char* text, std::vector<int>&, std::vector<const char*>*)
{
    lastClosureText_ = text ? text : "";
}
