/*
 * Makes, compares and recovers resolved property records, which hold attributes and class as bare
 * pointers they never delete.
 */
#include "classes/OpaquePropertyMetaData.h"

#include "classes/omObjectArrayI.h"

namespace tesk {

OpaquePropertyMetaData::OpaquePropertyMetaData(COSNameID classID, COSNameID propertyID,
    PropertyAttributes* attributes, COSInterfacePtr classInterface, COSClassI* cls, std::uint32_t updateCount)
    : OpaqueMetaData(std::move(classID))
    , propertyID_(std::move(propertyID))
    , attributes_(attributes)
    , classInterface_(std::move(classInterface))
    , class_(cls)
    , updateCount_(updateCount)
{
}

bool OpaquePropertyMetaData::isEqual(OpaqueMetaData* other)
{
    if (!OpaqueMetaData::isEqual(other))
        return false;
    // Null or another kind of meta data casts to null and compares unequal, whereas method meta
    // data lets the base's answer stand.
    const auto* property = dynamic_cast<const OpaquePropertyMetaData*>(other);
    return property && property->propertyID_ == propertyID_;
}

OpaquePropertyMetaData* OpaquePropertyMetaData::from(const vqArray_tag* array)
{
    // A null from metaDataOf stays null through the cast.
    return dynamic_cast<OpaquePropertyMetaData*>(metaDataOf(array));
}

} // namespace tesk
