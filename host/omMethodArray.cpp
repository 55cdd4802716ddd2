// Method arrays: one method of one class (or one function of one package) in an array.
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>

#include "classes/OpaqueMethodMetaData.h"
#include "classes/omObjectArrayI.h"

namespace tesk {

OpaqueMethodMetaData* methodMetaDataOf(const vqArray_tag* array)
{
    OpaqueMetaData* metaData = metaDataOf(array);
    return metaData ? metaData->asMethodMetaData() : nullptr;
}

} // namespace tesk

vqArray_tag* omGetMethodArray(tesk::COSNameID classID, tesk::COSNameID methodName, bool isStatic)
{
    return OpaqueMethodMetaData::getMethodMetaDataArray(std::move(classID), std::move(methodName), isStatic);
}

tesk::COSNameID omGetMethodAndClassIDFromArray(const vqArray_tag* methodArray, tesk::COSNameID& classID)
{
    // Class and property meta-data arrays, and object arrays, hold no method.
    const OpaqueMethodMetaData* metaData = tesk::methodMetaDataOf(methodArray);
    if (!metaData) {
        classID = tesk::COSNameID();
        return tesk::COSNameID();
    }
    classID = metaData->getClassID();
    return metaData->getMethodName();
}
