// OpaquePropertyMetaData: what a property meta-data array holds, a property resolved once by name.
#pragma once

#include <cstdint>

#include <tesk/COSInterfacePtr.h>

#include "classes/Forward.h"
#include "classes/OpaqueMetaData.h"

namespace tesk {

class PropertyAttributes;

/// The base's name is the class's; the record adds the property and what was
/// known of the class when the name was resolved, so a later use can tell
/// whether the class has been rebuilt since.
class OpaquePropertyMetaData : public OpaqueMetaData {
public:
    OpaquePropertyMetaData(COSNameID classID, COSNameID propertyID, PropertyAttributes* attributes,
        COSInterfacePtr classInterface, COSClassI* cls, std::uint32_t updateCount);

    /// Equal to property meta data of the same class and property name.
    bool isEqual(OpaqueMetaData* other) override;

    const COSNameID& getPropertyNameID() const { return propertyID_; }
    PropertyAttributes* getAttributes() const { return attributes_; }
    const COSInterfacePtr& getClassInterface() const { return classInterface_; }
    COSClassI* getClass() const { return class_; }
    std::uint32_t getUpdateCount() const { return updateCount_; }

    /// The property meta data an array holds; null for any other array.
    static OpaquePropertyMetaData* from(const vqArray_tag* array);

private:
    COSNameID propertyID_;
    PropertyAttributes* attributes_;
    COSInterfacePtr classInterface_;
    COSClassI* class_;
    std::uint32_t updateCount_;
};

} // namespace tesk
