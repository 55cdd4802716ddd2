// The argument-count checks of handlers that take one value and give at most one.
#pragma once

#include <vq/vqError.h>

namespace tesk {

/// Raises the array library's errors for too many outputs, too many inputs and too few
/// inputs, in that order.
inline void checkOneInputAtMostOneOutput(int nlhs, int nrhs, int maxOutputs = 1)
{
    if (nlhs > maxOutputs)
        matrix::detail::error_maxlhs();
    if (nrhs > 1)
        matrix::detail::error_maxrhs();
    if (nrhs < 1)
        matrix::detail::error_minrhs();
}

} // namespace tesk
