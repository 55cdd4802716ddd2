// teskConvertArrayToExternal: a copy of an array whose object references are the language's.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// A shared data copy of the array, a temporary of the current array list, whose object
/// references at any depth are external; the array itself is left alone. Null for null.
TESK_API vqArray_tag* teskConvertArrayToExternal(const vqArray_tag* array);
