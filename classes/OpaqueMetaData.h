// OpaqueMetaData: what a meta-data array of the "TESK" kind holds as its one element.
#pragma once

#include <tesk/COSNameID.h>

class OpaqueMethodMetaData;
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
    /// The method meta data this is, or null: every call through a method array asks, so
    /// the answer is a virtual call rather than a cast.
    virtual OpaqueMethodMetaData* asMethodMetaData() { return nullptr; }
    const COSNameID& getNameID() const { return name_; }

protected:
    COSNameID name_;
};

} // namespace tesk
