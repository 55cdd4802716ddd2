#include "builtin/omMakeBuiltinObject.h"

#include <stdexcept>

// The built-in types are not classes yet, so no class derives from one.
vqArray_tag* omMakeBuiltinObject(const char*, tesk::COSNameID, vqArray_tag*)
{
    throw std::logic_error("omMakeBuiltinObject is not available yet");
}
