// omMakeBuiltinObject: objects of a class derived from a built-in type, made from built-in values.
#pragma once

#include <tesk/COSNameID.h>

struct vqArray_tag;

/// An array of objects of the class, of the values' dimensions, each holding its element of the
/// values as a value of the built-in class named; the values stay the caller's.
vqArray_tag* omMakeBuiltinObject(
    const char* className, tesk::COSNameID builtinClassName, vqArray_tag* values);
