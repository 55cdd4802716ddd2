#include <tesk/MarkedArrayForAssignment.h>

#include <tesk/omObjectArray.h>

#include "classes/omObjectArrayI.h"

namespace tesk {

namespace {
// Arrays of the array library's scope 4 are never marked.
constexpr int kUnmarkedScope = 4;
} // namespace

MarkedArrayForAssignment::MarkedArrayForAssignment(vqArray_tag* array)
{
    // Only an ordinary object array: a metadata array or one of another kind would come back
    // from the guard as an object array, and an array already marked belongs to an outer guard.
    if (!teskIsTESK(array) || vqGetOpaqueKindMark(array) != kOrdinaryObjectArray
        || array->scope() == kUnmarkedScope)
        return;
    vqSetOpaqueKindMark(array, kMarkedForAssignment);
    array_ = array;
}

MarkedArrayForAssignment::~MarkedArrayForAssignment()
{
    if (array_)
        vqSetOpaqueKindMark(array_, kOrdinaryObjectArray);
}

} // namespace tesk

void omUnmarkArrayForAssignment(vqArray_tag* array)
{
    if (teskIsTESK(array) && vqGetOpaqueKindMark(array) == tesk::kMarkedForAssignment)
        vqSetOpaqueKindMark(array, tesk::kOrdinaryObjectArray);
}
