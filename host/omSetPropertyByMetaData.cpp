// Object-array slot 8: obj.Name = value with the name resolved before, for the current caller.
#include "classes/OpaquePropertyMetaData.h"
#include "host/OpaqueInterfaceCallbacks.h"
#include "host/needPropertyMetaData.h"
#include "host/setIndexedProperty.h"

namespace tesk {

void omSetPropertyByMetaData(
    const vqArray_tag* array, const vqArray_tag* metaDataArray, const vqArray_tag* value)
{
    // Read current first: a record kept from before the class was rebuilt is gone.
    const OpaquePropertyMetaData& metaData = needPropertyMetaData(metaDataArray);
    setIndexedProperty(array, 0, metaData.getPropertyNameID(), value, nullptr, metaData.getAttributes());
}

} // namespace tesk
