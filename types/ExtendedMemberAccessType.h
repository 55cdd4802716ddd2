// ExtendedMemberAccessType: the data type "ExtendedMemberAccess" and its conversion.
#pragma once

#include <memory>

#include <tesk/COSDataType.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/MemberAccess.h>

namespace tesk {

/// A value points to an ExtendedMemberAccess record that the value owns; the
/// null word reads as the default record. Owns its own default record, whose
/// access is public.
class ExtendedMemberAccessType : public COSDataType {
public:
    /// Makes the type, registers it globally and registers its ("any",
    /// "ExtendedMemberAccess") conversion, which needs the "MemberAccess" type.
    static ExtendedMemberAccessType* createType();

    ExtendedMemberAccessType();
    ~ExtendedMemberAccessType() override;

    const char* getDeclarationName() const override;
    const char* getName() const override;
    const char* getDescription() const override;
    /// The type's own record, not a copy.
    COSValue getDefaultValue() const override;
    COSStorageType getStorageType() const override;
    const char* getCategoryName() const override;
    int getSizeInBits() const override;
    /// Same access and the same names, in order, in both sets.
    bool isEqual(COSValue a, COSValue b) const override;
    int compare(COSValue a, COSValue b) const override;
    std::size_t getValueSizeInBytes(COSValue value) const override;
    COSValue copy(COSValue value) const override;
    void destroy(COSValue value) const override;

private:
    std::unique_ptr<ExtendedMemberAccess> defaultValue_;
};

/// ("any", "ExtendedMemberAccess"): an access-level name, a meta.class object
/// or a cell of them, to and from a record.
class MemberAccessConversionMC : public COSTypeConversion {
public:
    /// The access name as a char array, or for the class-list form a 1-by-n
    /// cell of the classes' meta.class objects in set order.
    COSValue to(COSValue value) const override;
    /// A new record. Refuses anything that is no access name, no meta.class
    /// object and no cell of meta.class objects.
    COSValue from(COSValue value) const override;
};

} // namespace tesk
