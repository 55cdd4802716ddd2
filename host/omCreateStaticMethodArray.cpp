#include <cstring>

#include <tesk/omCallMethod.h>

#include "host/OpaqueInterfaceCallbacks.h"

vqArray_tag* tesk::omCreateStaticMethodArray(const char* name)
{
    const char* dot = name ? std::strrchr(name, '.') : nullptr;
    if (!dot || dot == name || dot[1] == '\0')
        return nullptr;
    const auto split = static_cast<unsigned long>(dot - name);
    // Only the part after the last dot is the method: a package-qualified class stays whole.
    return omGetMethodArray(COSNameID(name, 0, split),
        COSNameID(name, split + 1, static_cast<unsigned long>(std::strlen(name))), true);
}
