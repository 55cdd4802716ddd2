// The class of an object array whose elements come from one heterogeneous hierarchy.
#pragma once

#include <cstddef>

struct vqArray_tag;

/// The worker of omSetClassOfHeterogeneousArray; the flag is not used.
void teskSetClassOfHeterogeneousArray(vqArray_tag* array, bool);

namespace tesk {

/// The index of the first element that is present and not destroyed; the
/// element count when there is none.
std::size_t findIndexOfFirstValidElement(const vqArray_tag* array);

} // namespace tesk
