// The class of an object array whose elements come from one heterogeneous hierarchy.
#pragma once

#include <cstddef>

#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {
class COSClassI;
/// The root of the class's heterogeneous hierarchy (the class named first in its table), found
/// without loading; null outside any hierarchy, for the mixin itself and for no class.
COSClassI* heterogeneousRootOf(const COSClassI* cls);

/// The index of the first element that is present and not destroyed; the
/// element count when there is none.
std::size_t findIndexOfFirstValidElement(const vqArray_tag* array);
} // namespace tesk

/// The worker of omSetClassOfHeterogeneousArray; the flag is not used.
void teskSetClassOfHeterogeneousArray(vqArray_tag* array, bool);
