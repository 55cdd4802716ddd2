// FundamentalDataType: the scalar data types (numbers, logical values and
// characters held directly in the value word) and their kind classes.
#pragma once

#include <tesk/COSDataType.h>
#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/Export.h>

namespace tesk {

/// Base of the scalar types: values own no memory, so copying is the word and
/// destroying does nothing. Unordered by default.
class TESK_API FundamentalDataType : public COSDataType {
public:
    const char* getCategoryName() const override;
    int compare(COSValue a, COSValue b) const override;
    COSValue copyInternal(COSValue value) const override;
    void destroy(COSValue value) const override;
};

// One kind class per scalar kind. Each names its type and the declaration of
// its element, and makes a new instance of its concrete type with createType;
// the caller owns it until it registers it. Allocation failure raises
// COSOutOfMemoryException.

class TESK_API CharDataType : public FundamentalDataType {
public:
    static constexpr const char* kTypeName = "char scalar";
    static constexpr const char* kDeclarationName = "vqChar";
    [[nodiscard]] static COSDataType* createType();
};

class TESK_API BooleanDataType : public FundamentalDataType {
public:
    static constexpr const char* kTypeName = "logical scalar";
    static constexpr const char* kDeclarationName = "bool";
    [[nodiscard]] static COSDataType* createType();
};

/// A logical type with the two listed values false and true. Nothing in this
/// library registers it; other libraries of the environment may.
class TESK_API OnOffBooleanDataType : public BooleanDataType {
public:
    static constexpr const char* kTypeName = "on/off";
    static constexpr const char* kDeclarationName = "char";
    [[nodiscard]] static COSDataType* createType();
};

class TESK_API ByteDataType : public FundamentalDataType {
public:
    static constexpr const char* kTypeName = "int8 scalar";
    static constexpr const char* kDeclarationName = "int8_t";
    [[nodiscard]] static COSDataType* createType();
};

class TESK_API UnsignedByteDataType : public FundamentalDataType {
public:
    static constexpr const char* kTypeName = "uint8 scalar";
    static constexpr const char* kDeclarationName = "uint8_t";
    [[nodiscard]] static COSDataType* createType();
};

class TESK_API ShortDataType : public FundamentalDataType {
public:
    static constexpr const char* kTypeName = "int16 scalar";
    static constexpr const char* kDeclarationName = "int16_t";
    [[nodiscard]] static COSDataType* createType();
};

class TESK_API UnsignedShortDataType : public FundamentalDataType {
public:
    static constexpr const char* kTypeName = "uint16 scalar";
    static constexpr const char* kDeclarationName = "uint16_t";
    [[nodiscard]] static COSDataType* createType();
};

class TESK_API LongDataType : public FundamentalDataType {
public:
    static constexpr const char* kTypeName = "int32 scalar";
    static constexpr const char* kDeclarationName = "int32_t";
    [[nodiscard]] static COSDataType* createType();
};

class TESK_API UnsignedLongDataType : public FundamentalDataType {
public:
    static constexpr const char* kTypeName = "uint32 scalar";
    static constexpr const char* kDeclarationName = "uint32_t";
    [[nodiscard]] static COSDataType* createType();
};

class TESK_API LongLongDataType : public FundamentalDataType {
public:
    static constexpr const char* kTypeName = "int64 scalar";
    static constexpr const char* kDeclarationName = "int64_t";
    [[nodiscard]] static COSDataType* createType();
};

class TESK_API UnsignedLongLongDataType : public FundamentalDataType {
public:
    static constexpr const char* kTypeName = "uint64 scalar";
    static constexpr const char* kDeclarationName = "uint64_t";
    [[nodiscard]] static COSDataType* createType();
};

/// Values are doubles already rounded to single precision; comparisons round
/// both operands again so that any double word compares at single precision.
class TESK_API FloatDataType : public FundamentalDataType, public CompareEqualNans {
public:
    static constexpr const char* kTypeName = "single scalar";
    static constexpr const char* kDeclarationName = "float";
    [[nodiscard]] static COSDataType* createType();
    /// The two 32-bit patterns after rounding: identical NaNs are equal, +0 and -0 are not.
    bool isEqualWithEqualNans(COSValue a, COSValue b) const override;
};

class TESK_API DoubleDataType : public FundamentalDataType, public CompareEqualNans {
public:
    static constexpr const char* kTypeName = "double scalar";
    static constexpr const char* kDeclarationName = "double";
    [[nodiscard]] static COSDataType* createType();
    /// The two 64-bit patterns: identical NaNs are equal, +0 and -0 are not.
    bool isEqualWithEqualNans(COSValue a, COSValue b) const override;
};

} // namespace tesk
