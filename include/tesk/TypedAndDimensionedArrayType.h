// TypedAndDimensionedArrayType: the array types of one class, and optionally of a fixed
// number of dimensions.
#pragma once

#include <cstdint>

#include <tesk/COSArrayDataType.h>
#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/Export.h>

namespace tesk {

/// Accepts the arrays of a built-in class of the array library (class ID) or the object
/// arrays of a class of this system (element class), as scalar, vector, matrix or N-D
/// arrays when the dimensionality is fixed. Each type enters an ("any", registration name)
/// conversion when it is made, and takes it out once no type is registered under that name.
class TESK_API TypedAndDimensionedArrayType : public COSArrayDataType {
public:
    /// Any number of dimensions. The registration name is qualifiedName, else name.
    TypedAndDimensionedArrayType(
        const char* name, int classID, COSNameID elementClass, const char* qualifiedName);
    /// Exactly `dimensionality` dimensions: 0 scalar, 1 vector, 2 matrix, N for N-D.
    TypedAndDimensionedArrayType(const char* name, unsigned long dimensionality, int classID,
        COSNameID elementClass, const char* qualifiedName);
    ~TypedAndDimensionedArrayType() override;

    /// Made once, for fixed dimensionalities only: an empty array of the dimensionality
    /// (scalars: one zero element), kept out of every array list.
    COSValue getDefaultValue() const override;
    /// Never throws: a refused value fills `reason` with the class or dimension message.
    bool isValueValid(COSValue value, COSMsgException& reason) const override;
    /// False for the numeric, logical and char classes, whose arrays hold no objects.
    bool canContainInterfaces() override;
    COSNameID getElementTypeID() const override;

    /// The class name the type's arrays must have: the object system's name of the class
    /// ID when the dispatcher runs with one, else the registration name.
    [[nodiscard]] const char* getDVTypeName() const;
    /// The class of this system whose objects the type accepts; empty for the types of the
    /// array library's classes.
    [[nodiscard]] const COSNameID& getElementClass() const { return elementClass_; }

private:
    void enterConversion();

    COSString registrationName_;
    // The same name interned, so that lookups and the destructor need no allocation.
    COSNameID registrationID_;
    std::int32_t classID_;
    COSNameID elementClass_;
};

} // namespace tesk
