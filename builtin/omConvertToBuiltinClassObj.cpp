#include "builtin/omConvertToBuiltinClassObj.h"

#include <cstring>
#include <stdexcept>

#include <vq/vq.h>

namespace {

bool isBuiltinTypeName(const char* name)
{
    for (vqClassID id = vqCellClass; id <= vqFunctionClass; ++id)
        if (id != vqVoidClass && std::strcmp(vqGetClassNameOfID(id), name) == 0)
            return true;
    return false;
}

} // namespace

vqArray_tag* tesk::omConvertToBuiltinClassObj(const vqArray_tag*, const char* builtinClassName)
{
    // A class of this system that is no built-in type holds no built-in part.
    if (!builtinClassName || !isBuiltinTypeName(builtinClassName))
        return nullptr;
    // The built-in types are not classes yet, so no object holds a built-in part.
    throw std::logic_error("omConvertToBuiltinClassObj is not available yet");
}
