// teskDoesArrayContainLegacyObjects: whether an array holds objects of the older kinds.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// True when the array holds, at any depth, a function handle or an opaque array that is not of
/// this system; false for null. Class-folder objects are looked into, not counted.
TESK_API bool teskDoesArrayContainLegacyObjects(const vqArray_tag* array);
