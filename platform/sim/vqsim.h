// Test-side builders of arrays and function handles.
#pragma once

#include "vq/vq.h"

#include <functional>
#include <initializer_list>

namespace vqsim {

// A 1-by-1 double.
vqArray_tag* dbl(double value);
// A 1-by-n double row.
vqArray_tag* row(std::initializer_list<double> values);

using HandleBody = std::function<void(int nout, vqArray_tag** outs, int nin, vqArray_tag** ins)>;
// A function handle whose call runs body; the body lives as long as the last copy of the handle.
vqArray_tag* makeCallbackHandle(HandleBody body);

} // namespace vqsim
