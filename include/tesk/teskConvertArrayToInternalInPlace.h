// teskConvertArrayToInternalInPlace: object references entering a property value become internal.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// Makes the object references inside the array, at any depth, internal; what lies on the way
/// to them is unshared first, so only this array changes. Null is left alone. The flag tells
/// whether the older object system holds the array. An error part way leaves the array partly
/// converted.
TESK_API void teskConvertArrayToInternalInPlace(vqArray_tag* array, bool olderSystem);
