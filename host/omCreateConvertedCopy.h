// omCreateConvertedCopy: an object array converted to another class for the array library.
#pragma once

struct vqArray_tag;

namespace tesk {

/// To struct (class 2), while the services allow it: a 1-by-1 struct with a
/// field per readable property of element 0, with a warning that it exposes
/// the object. Null means no conversion: to cell, and for every other class
/// until converter methods can be called.
vqArray_tag* omCreateConvertedCopy(const vqArray_tag* array, int targetClassID);

} // namespace tesk
