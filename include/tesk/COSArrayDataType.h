// COSArrayDataType: the data type whose values are environment arrays.
#pragma once

#include <tesk/COSDataType.h>
#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/Export.h>

namespace tesk {

/// The value word points to an array (or is null). Any array is valid; values are
/// copied as shared copies and compared with the environment's own equality. Owns its
/// texts and the default value, once one is made.
class TESK_API COSArrayDataType : public COSDataType, public ArrayType, public CompareEqualNans {
public:
    COSArrayDataType(const char* name, bool dimensionalityFixed, unsigned long fixedDimensionality,
        COSNameID elementTypeID, const char* description, const char* detailedDescription,
        const char* possibleValuesDescription);
    ~COSArrayDataType() override;

    const char* getDeclarationName() const override;
    const char* getName() const override;
    const char* getDescription() const override;
    const char* getDetailedDescription() const override;
    const char* getPossibleValuesDescription() const override;
    COSValue getDefaultValue() const override;
    COSStorageType getStorageType() const override;
    const char* getCategoryName() const override;
    int getSizeInBits() const override;
    /// NaNs are unequal; equal arrays compare 0, any others 2.
    bool isEqual(COSValue a, COSValue b) const override;
    int compare(COSValue a, COSValue b) const override;
    std::size_t getValueSizeInBytes(COSValue value) const override;
    /// A shared copy on no array list, so that it outlives the caller's temporaries.
    COSValue copy(COSValue value) const override;
    COSValue copyInternal(COSValue value) const override;
    void destroy(COSValue value) const override;
    /// Gives the references of an unshared array that is no object array back to the
    /// language before the array goes.
    void destroyInternal(COSValue value) const override;
    bool canContainInterfaces() override;
    /// The objects held in the array at any depth, depth first, as plain pointers without
    /// references: valid only while the value is alive and unchanged. No enumerator for a value
    /// that cannot hold objects (null, numbers, characters, logical values).
    Enumeration<COSInterface*> getInterfaces(COSValue value) override;
    int getQafFormat() override;
    bool isDOVRIKArrayType() const override;

    bool isEqualWithEqualNans(COSValue a, COSValue b) const override;

    int getNumberOfDimensions(COSValue value) const override;
    bool isDimensionalityFixed() const override;
    int getFixedDimensionality() const override;
    COSNameID getElementTypeID() const override;

    /// The copy stored for classes whose objects take part in cycle detection: the same
    /// as copyInternal, without the mark for the older object system.
    [[nodiscard]] COSValue copyInternalForCycleDetectionReadyClass(COSValue value) const;

    /// False once another type took this one's name or it was removed: holders of a plain
    /// pointer to it look the name up again.
    bool isCurrent() const { return current_; }
    void clearCurrent() { current_ = false; }

protected:
    /// The made default, kept until the type goes; callers check it is still null.
    COSValue& defaultValueField() const { return defaultValue_; }

private:
    COSValue copyForStorage(COSValue value, bool olderSystem) const;

    COSString name_;
    bool dimensionalityFixed_;
    unsigned long fixedDimensionality_;
    COSNameID elementTypeID_;
    COSString description_;
    COSString detailedDescription_;
    COSString possibleValuesDescription_;
    bool current_ = true;
    // Made on first request by the types that have one.
    mutable COSValue defaultValue_;
};

} // namespace tesk
