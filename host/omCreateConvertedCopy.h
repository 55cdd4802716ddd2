// omCreateConvertedCopy: an object array converted to another class for the array library.
#pragma once

struct vqArray_tag;

namespace tesk {

/// To struct (class 2), while the services allow it: a 1-by-1 struct with a
/// field per readable property of element 0, with a warning that it exposes
/// the object. To another class but cell, what the class's method named after
/// it returns, when that is of the class. Null means no conversion.
vqArray_tag* omCreateConvertedCopy(const vqArray_tag* array, int targetClassID);

} // namespace tesk
