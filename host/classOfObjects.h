// The class of the object array a set/get method was called on.
#pragma once

struct vqArray_tag;

namespace tesk {

class COSClass;

/// The class object of the array's class name; an array naming no class is InvalidClass.
COSClass* classOfObjects(const vqArray_tag* objects);

} // namespace tesk
