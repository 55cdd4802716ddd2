#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>

#include "classes/OpaqueMetaData.h"
#include "classes/omObjectArrayI.h"
#include "host/OpaqueInterfaceCallbacks.h"

vqArray_tag* tesk::omConstructObject(
    const vqArray_tag* classArray, int inputCount, const vqArray_tag** inputs)
{
    const OpaqueMetaData* metaData = omIsSchemaID(classArray) ? metaDataOf(classArray) : nullptr;
    return omConstructObjectWithClient(
        metaData ? metaData->getNameID() : COSNameID(), inputCount, inputs, omGetClient());
}
