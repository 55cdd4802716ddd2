// COSGenericEnum: an enumeration member defined by calls, and its factory.
#pragma once

#include <tesk/COSEnumInfo.h>
#include <tesk/COSString.h>
#include <tesk/Export.h>

namespace tesk {

/// An enumeration member whose texts and value a supplier sets by calls.
class TESK_API COSGenericEnum : public COSEnumInfo {
public:
    /// A member of that name with no value and no texts; the caller hands it
    /// to a class with addEnumeration.
    [[nodiscard]] static COSGenericEnum* createNewGenericEnum(COSString name);

    // A null text gives no description.
    virtual void setDescription(const char* text) = 0;
    virtual void setDetailedDescription(const char* text) = 0;
    /// Keeps a persistent array sharing the data of the one given (none for
    /// null) in place of the value stored before; the caller keeps its array.
    virtual void setValue(vqArray_tag* value) = 0;
};

} // namespace tesk
