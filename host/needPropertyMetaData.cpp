#include "host/needPropertyMetaData.h"

#include <vq/vq.h>

#include "classes/OpaquePropertyMetaData.h"
#include "host/omGetPropertyMetaDataArray.h"

namespace tesk {

OpaquePropertyMetaData& needPropertyMetaData(const vqArray_tag* metaDataArray)
{
    OpaquePropertyMetaData* metaData = omGetPropertyMetaDataFromArray(metaDataArray);
    if (!metaData)
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "The array holds no property meta data.");
    return *metaData;
}

} // namespace tesk
