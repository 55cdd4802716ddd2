#include "host/omGetPropertyMetaDataArray.h"

#include <cstdint>
#include <memory>

#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/OpaquePropertyMetaData.h"
#include "classes/omObjectArrayI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

std::unique_ptr<OpaquePropertyMetaData> makePropertyMetaData(
    COSNameID classID, COSNameID propertyID, PropertyAttributes* attributes, COSInterfacePtr classInterface)
{
    COSClassI* cls = cosiToClass(classInterface);
    const std::uint32_t updateCount = cls ? cls->getGeneration() : 0;
    return std::make_unique<OpaquePropertyMetaData>(
        std::move(classID), std::move(propertyID), attributes, std::move(classInterface), cls, updateCount);
}

bool isCurrent(const OpaquePropertyMetaData& metaData)
{
    // A destroyed meta object means the class object is freed: its count is not read then.
    const COSInterfacePtr& classInterface = metaData.getClassInterface();
    return classInterface && !classInterface->isDestroyed()
        && metaData.getUpdateCount() == metaData.getClass()->getGeneration();
}

} // namespace

vqArray_tag* omGetPropertyMetaDataArray(
    COSNameID classID, COSNameID propertyID, PropertyAttributes* attributes, COSInterfacePtr classInterface)
{
    std::unique_ptr<OpaquePropertyMetaData> metaData = makePropertyMetaData(
        std::move(classID), std::move(propertyID), attributes, std::move(classInterface));
    vqArray_tag* array = omCreateOpaqueMetaDataArray(metaData.get());
    metaData.release();
    return array;
}

OpaquePropertyMetaData* omGetPropertyMetaDataFromArray(const vqArray_tag* array)
{
    OpaquePropertyMetaData* metaData = array ? OpaquePropertyMetaData::from(array) : nullptr;
    if (!metaData || !metaData->getClass() || isCurrent(*metaData))
        return metaData;

    COSInterfacePtr classInterface = COSClassI::igetClassInterface(metaData->getNameID(), false);
    PropertyAttributes* attributes = nullptr;
    if (COSClassI* cls = cosiToClass(classInterface))
        attributes = cls->findPropertyAttributes(metaData->getPropertyNameID());
    std::unique_ptr<OpaquePropertyMetaData> fresh = makePropertyMetaData(
        metaData->getNameID(), metaData->getPropertyNameID(), attributes, std::move(classInterface));
    setMetaDataOf(const_cast<vqArray_tag*>(array), fresh.get());
    delete metaData;
    return fresh.release();
}

} // namespace tesk
