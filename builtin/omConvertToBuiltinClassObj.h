// omConvertToBuiltinClassObj: the built-in value inside objects of a class derived from a built-in type.
#pragma once

struct vqArray_tag;

namespace tesk {

/// A new array of the built-in class named holding the objects' built-in part, owned by the
/// caller; null for a class that is no built-in type or objects without that part.
vqArray_tag* omConvertToBuiltinClassObj(const vqArray_tag* obj, const char* builtinClassName);

} // namespace tesk
