#include "sim/vqsim.h"

#include <algorithm>

namespace vqsim {

namespace {

struct CallbackPayload {
    HandleBody body;
    int references = 1;
};

void callBody(void* payload, int nout, vqArray_tag** outs, int nin, vqArray_tag** ins)
{
    static_cast<CallbackPayload*>(payload)->body(nout, outs, nin, ins);
}

void copyPayload(void* payload)
{
    ++static_cast<CallbackPayload*>(payload)->references;
}

void destroyPayload(void* payload)
{
    auto* callback = static_cast<CallbackPayload*>(payload);
    if (--callback->references == 0)
        delete callback;
}

} // namespace

vqArray_tag* dbl(double value)
{
    return row({ value });
}

vqArray_tag* row(std::initializer_list<double> values)
{
    vqArray_tag* array = vqCreateDoubleMatrix(1, values.size(), vqReal);
    std::copy(values.begin(), values.end(), static_cast<double*>(vqGetData(array)));
    return array;
}

vqArray_tag* makeCallbackHandle(HandleBody body)
{
    auto* payload = new CallbackPayload { std::move(body) };
    try {
        return vqCreateFunctionHandle(callBody, payload, copyPayload, destroyPayload);
    } catch (...) {
        delete payload;
        throw;
    }
}

} // namespace vqsim
