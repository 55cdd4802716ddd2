// omIsArrayOfClass: whether an array's common class is exactly the class of a name.
#pragma once

struct vqArray_tag;

namespace tesk {

/// False when either class is missing or the lookups raise.
bool omIsArrayOfClass(const vqArray_tag* array, const char* name);

} // namespace tesk
