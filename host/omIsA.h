// omIsA: whether an array of this system's kind is an instance of a named class.
#pragma once

struct vqArray_tag;

namespace tesk {

/// True for "TESK" and for a class the array's class derives from; an object
/// of a class that imports another object answers for that object. Errors
/// give false.
bool omIsA(const vqArray_tag* array, const char* name);

} // namespace tesk
