// teskConvertArrayToExternalInPlace: object references leaving a property value become the language's.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// Makes the object references inside the array, at any depth, external; what lies on the way
/// to them is unshared first, so only this array changes. An object array that shares its data
/// keeps internal references when its elements have no common class or their class uses root
/// records. Null is left alone. The flag is the older object system's. An error part way
/// leaves the array partly converted.
TESK_API void teskConvertArrayToExternalInPlace(vqArray_tag* array, bool olderSystem);
