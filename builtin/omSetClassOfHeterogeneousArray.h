// The class of an object array whose elements come from one heterogeneous hierarchy, and the
// classes its elements are of.
#pragma once

#include <vector>

#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {
class COSClassI;
/// The root of the class's heterogeneous hierarchy (the class named first in its table), found
/// without loading; null outside any hierarchy, for the mixin itself and for no class.
COSClassI* heterogeneousRootOf(const COSClassI* cls);
} // namespace tesk

/// The worker of omSetClassOfHeterogeneousArray; the flag is not used.
void teskSetClassOfHeterogeneousArray(vqArray_tag* array, bool);

/// The distinct classes of the array's live elements, in the order they first appear; empty
/// slots and destroyed objects do not count.
std::vector<tesk::COSNameID> teskGetConstituentClassList(const vqArray_tag* array);
