// COSEnumInfo: the description of an enumeration member of a class.
#pragma once

#include <tesk/Export.h>
#include <tesk/ZeroFilledNew.h>

struct vqArray_tag;

namespace tesk {

/// An enumeration member's name, texts and value. Descriptions come
/// zero-filled from the utilities allocator and go back to it. By default a
/// description is not destructible: its meta object leaves it alone.
class TESK_API COSEnumInfo : public ZeroFilledNew {
public:
    COSEnumInfo() = default;
    COSEnumInfo(const COSEnumInfo&) = delete;
    COSEnumInfo& operator=(const COSEnumInfo&) = delete;
    virtual ~COSEnumInfo();

    // Texts are borrowed from the description; null when there is none.
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const { return nullptr; }
    virtual const char* getDetailedDescription() const { return nullptr; }
    /// The stored array itself, not a copy; null when the member has none.
    virtual vqArray_tag* getValue() = 0;
    virtual bool isDestructible() const { return false; }
};

} // namespace tesk
