#include <tesk/COSNameID.h>

#include "host/OpaqueInterfaceCallbacks.h"
#include "host/getIndexedProperty.h"

namespace tesk {

vqArray_tag* omGetPropertyByName(const vqArray_tag* array, unsigned long index, const char* name)
{
    return getIndexedProperty(array, index, COSNameID(name ? name : ""), nullptr, false);
}

} // namespace tesk
