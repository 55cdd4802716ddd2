#include <tesk/COSClient.h>
#include <tesk/omObjectArray.h>

#include "classes/OpaquePropertyMetaData.h"
#include "host/getIndexedProperty.h"
#include "host/needPropertyMetaData.h"

vqArray_tag* omGetPropertyValueForInterpreterIndexing(
    const vqArray_tag* array, unsigned long index, const vqArray_tag* metaDataArray, bool useCaller)
{
    tesk::OpaquePropertyMetaData& metaData = tesk::needPropertyMetaData(metaDataArray);
    // Without the caller the read is the system's own: every access check passes.
    const tesk::COSClient* client = useCaller ? nullptr : COSGetSystemClient();
    return tesk::getIndexedProperty(array, index, metaData.getPropertyNameID(), client, true);
}
