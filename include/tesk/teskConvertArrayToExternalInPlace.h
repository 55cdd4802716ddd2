// teskConvertArrayToExternalInPlace: object references leaving a property value become the language's.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// Turns the internal object references of an object array into external
/// ones, in place; the array is unshared first, so only it changes. Other
/// arrays and null are left alone. The flag is the older object system's.
TESK_API void teskConvertArrayToExternalInPlace(vqArray_tag* array, bool olderSystem);
