// Equality of arrays as the environment's isequal sees it, and a scalar read as an integer.
#pragma once

#include "vq/vqArray.h"

// Whether two arrays hold the same values: the same dimensions; numbers, logicals and chars
// equal as values whatever their classes (a missing imaginary part is zero); cells and structs
// (with the same field names) equal element by element; function handles with the same
// targets; opaque arrays of one class with the same element words. A null array, or an empty
// cell or struct slot, counts as a 0-by-0 double. With nansDiffer a NaN equals nothing, not even
// itself; without it a NaN equals a NaN.
bool vqAreMatricesEqualNanOptional(const vqArray_tag* a, const vqArray_tag* b, bool nansDiffer);

// The first element of the real data as an integer, truncated toward zero; 0 for null, an empty
// array, a class without numbers, NaN, or a value outside the integer range.
long long vqGetScalarInt(const vqArray_tag* array);
