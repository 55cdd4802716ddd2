// Meta-data arrays: one-by-one arrays of this system's kind whose element is a meta-data object.
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>

#include "classes/OpaqueMetaData.h"
#include "classes/omObjectArrayI.h"

namespace tesk {

OpaqueMetaData* metaDataOf(const vqArray_tag* array)
{
    if (!omIsSchemaID(array) || vqGetNumberOfElements(array) == 0)
        return nullptr;
    return static_cast<OpaqueMetaData*>(*static_cast<const vqOpaqueWord*>(vqGetData(array)));
}

void setMetaDataOf(vqArray_tag* array, OpaqueMetaData* metaData)
{
    // Written into the block every sharing header sees: unsharing would copy the
    // word through the copy slot, which leaves meta-data words empty.
    auto* word = const_cast<vqOpaqueWord*>(
        static_cast<const vqOpaqueWord*>(vqGetData(const_cast<const vqArray_tag*>(array))));
    *word = metaData;
}

} // namespace tesk

vqArray_tag* omCreateOpaqueMetaDataArray(tesk::OpaqueMetaData* metaData)
{
    vqArray_tag* array = omCreateTESKMatrix(1, 1, tesk::COSNameID());
    vqSetOpaqueKindMark(array, tesk::kMetaDataArray);
    *static_cast<vqOpaqueWord*>(vqGetData(array)) = metaData;
    return array;
}

bool omIsSchemaID(const vqArray_tag* array)
{
    return teskIsTESK(array) && tesk::isMetaDataArray(array);
}
