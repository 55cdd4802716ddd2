// COSIntegerDataT: the concrete class of every scalar type, and the "on/off" type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <tesk/FundamentalDataType.h>

namespace tesk {

/// A double word read at single precision, as "single scalar" compares it.
[[nodiscard]] inline float roundToSingle(COSValue value) noexcept
{
    return static_cast<float>(value.asDouble());
}

/// Marks a type whose destroy is final and does nothing, and whose value check is final and
/// accepts every value: callers may drop its values, and take them, unasked.
class OwnsNoValueMemory {
protected:
    ~OwnsNoValueMemory() = default;
};

/// The scalar type whose element is T, laid out with storage S; Kind names
/// the type. Integers and characters sit in the low bits of the word,
/// logical values are any non-zero word, floating values the bits of a double.
template <typename T, COSStorageType S, typename Kind>
class COSIntegerDataT : public Kind, public OwnsNoValueMemory {
public:
    const char* getDeclarationName() const override { return Kind::kDeclarationName; }
    const char* getName() const override { return Kind::kTypeName; }
    COSValue getDefaultValue() const override { return COSValue(); }
    COSStorageType getStorageType() const override { return S; }
    int getSizeInBits() const override { return static_cast<int>(sizeof(T) * 8); }

    bool isEqual(COSValue a, COSValue b) const override
    {
        if constexpr (std::is_same_v<T, bool>)
            return a.asBool() == b.asBool();
        else if constexpr (std::is_same_v<T, float>)
            return roundToSingle(a) == roundToSingle(b);
        else if constexpr (std::is_same_v<T, double>)
            return a.asDouble() == b.asDouble();
        else
            return element(a) == element(b);
    }

    int compare(COSValue a, COSValue b) const override
    {
        if (isEqual(a, b))
            return 0;
        if constexpr (std::is_same_v<T, bool>)
            return a.asBool() ? 1 : -1;
        else if constexpr (std::is_same_v<T, float>)
            return roundToSingle(a) < roundToSingle(b) ? -1 : 1; // NaN on either side gives 1
        else if constexpr (std::is_same_v<T, double>)
            return a.asDouble() < b.asDouble() ? -1 : 1;
        else
            return element(a) < element(b) ? -1 : 1;
    }

    std::size_t getValueSizeInBytes(COSValue) const override { return sizeof(T); }
    COSValue copy(COSValue value) const override { return value; }
    COSValue copyInternal(COSValue value) const override { return value; }
    void destroy(COSValue) const final { }
    /// A value converted from an array is a number of the type already.
    bool isValueValid(COSValue, COSMsgException&) const final { return true; }
    /// Up to 32 bits a value is saved inline; wider and floating values as arrays.
    int getQafFormat() override { return sizeof(T) <= 4 && !std::is_floating_point_v<T> ? 3 : 0; }

private:
    static T element(COSValue value) noexcept { return static_cast<T>(value.word()); }
};

/// "on/off": a logical scalar with a finite list of possible values.
class OnOffBooleanDataTypeImpl : public COSIntegerDataT<bool, kBoolStorage, OnOffBooleanDataType> {
public:
    const char* getPossibleValuesDescription() const override;
    bool isPossibleValuesFinite() const override;
    /// false, then true.
    Enumeration<COSValue> getPossibleValues() const override;
};

} // namespace tesk
