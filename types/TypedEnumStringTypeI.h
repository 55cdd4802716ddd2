// TypedEnumStringTypeI: a typed enumerated-string type and its two conversions.
#pragma once

#include <vector>

#include <tesk/COSString.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/Hashtable.h>
#include <tesk/TypedEnumStringType.h>

namespace tesk {

/// Holds the element type (counted), the type's own name (without package),
/// its description, the elements in the order added and a table from name to
/// value. Values of the elements belong to the type.
class TypedEnumStringTypeI : public TypedEnumStringType {
public:
    /// The element type must hold a type.
    TypedEnumStringTypeI(COSDataTypePtr elementType, const char* name, const char* description);
    ~TypedEnumStringTypeI() override;

    const char* getDeclarationName() const override;
    const char* getName() const override;
    const char* getDescription() const override;
    bool isPossibleValuesFinite() const override;
    /// The element values in the order added.
    Enumeration<COSValue> getPossibleValues() const override;
    COSStorageType getStorageType() const override;
    const char* getCategoryName() const override;
    int getSizeInBits() const override;
    bool isEqual(COSValue a, COSValue b) const override;
    int compare(COSValue a, COSValue b) const override;
    std::size_t getValueSizeInBytes(COSValue value) const override;
    COSValue copy(COSValue value) const override;
    COSValue copyInternal(COSValue value) const override;
    void destroy(COSValue value) const override;
    void destroyInternal(COSValue value) const override;
    /// Saved as the value's name.
    int getQafFormat() override;

    void addElement(COSValue value, const char* name) override;

    int getEnumLength() const override;
    /// The name of the first element the element type calls equal; null when
    /// none is, or when that element has no name.
    const char* getEnumString(COSValue value) const override;
    /// 0 for a name not in the list.
    COSValue getEnumValue(const char* name) const override;
    /// Exact and case-sensitive; null is looked up as "".
    bool isValidEnumName(const char* name) const override;
    // The typed enumerated strings have no hidden, ambiguous or
    // grandfathered names.
    bool isEnumNameAmbiguous(const char* name) const override;
    int getEnumVisibility(const char* name) const override;
    void setGrandfatheredWarningFlag(const char* name) override;
    const char* getEnumGrandfatheredMessage(const char* name) const override;

private:
    using NameTable = Hashtable<COSString, COSValue>;
    /// The table's node of the name, found without making a key.
    const NameTable::Bucket* findName(const char* name) const;

    COSDataTypePtr elementType_;
    COSString name_;
    COSString description_;
    std::vector<COSString> names_;
    std::vector<COSValue> values_;
    NameTable nameTable_;
    /// The type behind elementType_, which keeps it alive.
    COSDataType* element_;
};

/// The two conversions of a type, which hold it as a plain pointer and do not own it.
class TypedEnumStringConversion : public COSTypeConversion {
public:
    explicit TypedEnumStringConversion(const TypedEnumStringTypeI* type)
        : type_(type)
    {
    }

protected:
    const TypedEnumStringTypeI* type_;
};

/// ("any", type name): a char array holding a name to and from the element value.
class TypedEnumStringTypeMC : public TypedEnumStringConversion {
public:
    using TypedEnumStringConversion::TypedEnumStringConversion;
    /// A new char array of the value's name; an empty one when it has none.
    COSValue to(COSValue value) const override;
    /// Refuses a missing array (InvalidEnumValue "''"), an array that is not
    /// text (RequireString) and a name not in the list (InvalidEnumValue).
    COSValue from(COSValue value) const override;
};

/// ("string", type name): a character string to and from the element value.
class TypedEnumStringTypeSC : public TypedEnumStringConversion {
public:
    using TypedEnumStringConversion::TypedEnumStringConversion;
    /// The type's own name text, not a copy; null for a value without one.
    COSValue to(COSValue value) const override;
    /// A null string counts as ""; a name not in the list raises InvalidEnumValue.
    COSValue from(COSValue value) const override;
};

} // namespace tesk
