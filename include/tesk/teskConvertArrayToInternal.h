// teskConvertArrayToInternal: a copy of an array whose object references are those of a property value.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// A shared copy of the array, on no array list (the caller destroys it), whose object
/// references at any depth are internal; the arrays it shares data with keep theirs. Null for
/// null. The flag tells whether the older object system holds the copy.
TESK_API vqArray_tag* teskConvertArrayToInternal(const vqArray_tag* array, bool olderSystem);
