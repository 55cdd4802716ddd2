// OpaqueMetaData: what a meta-data array of the "TESK" kind holds as its one element.
#pragma once

#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

/// The base of the class, method and property meta data that the system wraps
/// into arrays. The array owns it and deletes it through the virtual destructor.
class OpaqueMetaData {
public:
    explicit OpaqueMetaData(COSNameID name)
        : name_(std::move(name))
    {
    }
    OpaqueMetaData(const OpaqueMetaData&) = delete;
    OpaqueMetaData& operator=(const OpaqueMetaData&) = delete;
    virtual ~OpaqueMetaData();
    /// Whether the other meta data names the same name.
    virtual bool isEqual(OpaqueMetaData* other);
    const COSNameID& getNameID() const { return name_; }

protected:
    COSNameID name_;
};

} // namespace tesk
