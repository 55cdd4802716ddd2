// The argument-count checks of handlers and methods.
#pragma once

#include <vq/vqError.h>

namespace tesk {

/// Raises the array library's errors for too many outputs, too many inputs and too few
/// inputs, in that order.
inline void checkArgumentCounts(int nlhs, int maxOutputs, int nrhs, int maxInputs, int minInputs)
{
    if (nlhs > maxOutputs)
        matrix::detail::error_maxlhs();
    if (nrhs > maxInputs)
        matrix::detail::error_maxrhs();
    if (nrhs < minInputs)
        matrix::detail::error_minrhs();
}

/// checkArgumentCounts for one input.
inline void checkOneInputAtMostOneOutput(int nlhs, int nrhs, int maxOutputs = 1)
{
    checkArgumentCounts(nlhs, maxOutputs, nrhs, 1, 1);
}

} // namespace tesk
