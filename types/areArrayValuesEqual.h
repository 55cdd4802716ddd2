// areArrayValuesEqual: the equality of array values behind the array types' comparisons.
#pragma once

struct vqArray_tag;

namespace tesk {

/// Whether two arrays are equal as the environment's own "isequal" (NaNs differ) or
/// "isequalwithequalnans" (a NaN equals a NaN) answers, a null array standing for a 0-by-0
/// double. Errors of the function called propagate.
bool areArrayValuesEqual(const vqArray_tag* a, const vqArray_tag* b, bool nansDiffer);

} // namespace tesk
