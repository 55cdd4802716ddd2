// omGetClassName: the class name the array library reports for an array of this system's kind.
#pragma once

struct vqArray_tag;

namespace tesk {

/// A class array's class, the common class of an object array's elements, or
/// else the object system's type name for the array's class; "opaque" when
/// there is no object system. Borrowed, never null.
const char* omGetClassName(const vqArray_tag* array);

} // namespace tesk
