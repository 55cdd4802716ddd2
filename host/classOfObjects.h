// The class of the object array a set/get method was called on.
#pragma once

struct vqArray_tag;

namespace tesk {

class COSClass;

/// The class object of the array's class name, else the class of its first live element; an
/// array of deleted objects is InvalidHandle, any other naming no class InvalidClass.
COSClass* classOfObjects(const vqArray_tag* objects);

} // namespace tesk
