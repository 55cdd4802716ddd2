// Object references inside arrays, turned into the form the environment's variables hold.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// A shared data copy of the array whose object references are external;
/// null for null.
TESK_API vqArray_tag* teskConvertArrayToExternal(const vqArray_tag* array);
