// COSTypeConversion: the conversion of one data type's values to and from another representation.
#pragma once

#include <tesk/COSValue.h>
#include <tesk/Export.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

/// Registered in the type repository under (representation, type ID). For
/// the representation "any", `to` makes a new environment array that the
/// caller owns and `from` reads a value of the type from a word holding an
/// array, raising an error when the array does not convert. The repository
/// holds conversions as plain pointers: their owners delete them.
class TESK_API COSTypeConversion : public ZeroFilledNew {
public:
    COSTypeConversion() = default;
    COSTypeConversion(const COSTypeConversion&) = delete;
    COSTypeConversion& operator=(const COSTypeConversion&) = delete;
    virtual ~COSTypeConversion();

    /// The other representation of a value of the data type.
    virtual COSValue to(COSValue value) const = 0;
    /// The data type's value for the other representation.
    virtual COSValue from(COSValue value) const = 0;
};

} // namespace tesk
