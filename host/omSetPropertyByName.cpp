// Object-array slot 11: obj(k).Name = value with the name as text, for the current caller.
#include "host/OpaqueInterfaceCallbacks.h"
#include "host/setIndexedProperty.h"

namespace tesk {

void omSetPropertyByName(
    const vqArray_tag* array, unsigned long index, const char* name, const vqArray_tag* value)
{
    setIndexedProperty(array, index, COSNameID(name), value, nullptr, nullptr);
}

} // namespace tesk
