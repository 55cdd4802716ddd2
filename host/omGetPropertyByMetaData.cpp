#include "classes/OpaquePropertyMetaData.h"
#include "host/OpaqueInterfaceCallbacks.h"
#include "host/getIndexedProperty.h"
#include "host/needPropertyMetaData.h"

namespace tesk {

vqArray_tag* omGetPropertyByMetaData(const vqArray_tag* array, const vqArray_tag* metaDataArray)
{
    OpaquePropertyMetaData& metaData = needPropertyMetaData(metaDataArray);
    return getIndexedProperty(array, 0, metaData.getPropertyNameID(), nullptr, false);
}

} // namespace tesk
