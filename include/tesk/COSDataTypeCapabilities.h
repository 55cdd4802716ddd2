// The capability classes a data type may add beside COSDataType, and the
// probes that find them on a registered type.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>
#include <tesk/Export.h>

namespace tesk {

class COSDataTypePtr;

// Each static get takes the type behind the pointer and answers it seen as
// the capability (a cross-cast), or null when the pointer holds no type or
// the type lacks the capability.

/// Array-valued types: how many dimensions a value has and which element
/// type the type holds.
class TESK_API ArrayType {
public:
    virtual ~ArrayType();
    /// The dimensions of the value whose extent is not 1 (2 for a null array).
    virtual int getNumberOfDimensions(COSValue value) const = 0;
    virtual bool isDimensionalityFixed() const = 0;
    virtual int getFixedDimensionality() const = 0;
    virtual COSNameID getElementTypeID() const = 0;

    [[nodiscard]] static ArrayType* get(const COSDataTypePtr& type);
};

/// Equality under which a NaN equals an identical NaN. Its one slot is the
/// comparison: it has no virtual destructor, so it is never deleted through
/// this class.
class TESK_API CompareEqualNans {
public:
    virtual bool isEqualWithEqualNans(COSValue a, COSValue b) const = 0;

protected:
    ~CompareEqualNans() = default;
};

/// Matching of a value against a regular expression held in a second value.
class TESK_API RegexpComparison {
public:
    virtual ~RegexpComparison();
    virtual bool isRegexpMatch(COSValue value, COSValue pattern) const = 0;

    [[nodiscard]] static RegexpComparison* get(const COSDataTypePtr& type);
};

/// Equality that ignores the case of letters.
class TESK_API CaseInsensitiveComparison {
public:
    virtual ~CaseInsensitiveComparison();
    virtual bool isCaseInsensitiveMatch(COSValue a, COSValue b) const = 0;

    [[nodiscard]] static CaseInsensitiveComparison* get(const COSDataTypePtr& type);
};

/// Types whose values have names.
class TESK_API EnumerationType {
public:
    virtual ~EnumerationType();
    virtual int getEnumLength() const = 0;
    /// The name of the value, or null when it has none.
    virtual const char* getEnumString(COSValue value) const = 0;
    /// The value of the name; callers check isValidEnumName first.
    virtual COSValue getEnumValue(const char* name) const = 0;
    virtual bool isValidEnumName(const char* name) const = 0;
    virtual bool isEnumNameAmbiguous(const char* name) const = 0;
    virtual int getEnumVisibility(const char* name) const = 0;
    virtual void setGrandfatheredWarningFlag(const char* name) = 0;
    virtual const char* getEnumGrandfatheredMessage(const char* name) const = 0;

    [[nodiscard]] static EnumerationType* get(const COSDataTypePtr& type);
};

/// No type of this system carries the next two; they exist so that types
/// supplied by other libraries of the environment can be probed for them.
class TESK_API SubPropertyType {
public:
    virtual ~SubPropertyType();

    [[nodiscard]] static SubPropertyType* get(const COSDataTypePtr& type);
};

class TESK_API ByteStreamConversion {
public:
    virtual ~ByteStreamConversion();

    [[nodiscard]] static ByteStreamConversion* get(const COSDataTypePtr& type);
};

} // namespace tesk
