// What a default element must be: one object in an object array of this system.
#pragma once

struct vqArray_tag;

namespace tesk {

/// A 1-by-1 object array (no meta-data array) whose element holds an object.
bool isSingleObject(const vqArray_tag* array);

} // namespace tesk
