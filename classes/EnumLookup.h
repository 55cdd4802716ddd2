// EnumLookup: the value-to-member lookup of an enumeration class, and the
// concrete lookups keyed by object, by logical byte and by complex number.
#pragma once

#include <bit>
#include <complex>
#include <cstdint>
#include <memory>
#include <type_traits>

#include <tesk/COSNameID.h>
#include <tesk/Hashtable.h>

struct vqArray_tag;

namespace tesk {

class COSInterface;

/// Finds the member of an enumeration class that has a given value; the
/// concrete lookups differ in how they key the values.
class EnumLookup {
public:
    EnumLookup() = default;
    EnumLookup(const EnumLookup&) = delete;
    EnumLookup& operator=(const EnumLookup&) = delete;

    /// Keys the member name by element 0 of the value. The member added
    /// first keeps its value; a value without elements keys nothing.
    virtual void addValue(vqArray_tag* value, COSNameID name) = 0;
    /// The member name of element index of the value; empty when no member
    /// has it. An index beyond the value, or a value of another class than
    /// the lookup's, raises an error instead of reading past the data.
    virtual COSNameID lookupByValue(const vqArray_tag* value, std::uint64_t index) = 0;
    virtual ~EnumLookup() = default;
};

/// The number of buckets of every value lookup.
inline constexpr std::uint32_t kEnumLookupBucketCount = 51;

/// Keys by object identity: the object at the element of an object array.
/// Holds raw pointers: the members' values keep the objects alive.
class GenericEnumLookup : public EnumLookup {
public:
    GenericEnumLookup();
    void addValue(vqArray_tag* value, COSNameID name) override;
    COSNameID lookupByValue(const vqArray_tag* value, std::uint64_t index) override;

private:
    Hashtable<COSInterface*, COSNameID> table_;
};

template <>
struct HashKeyTraits<bool> {
    static std::uint64_t hash(bool key) { return key ? 1 : 0; }
    static bool equal(bool a, bool b) { return a == b; }
};

/// The elements of a numeric value as complex numbers: the real part and the
/// imaginary part (0 for a real array). Hashes the two parts combined by
/// exclusive or, as bit patterns for the floating types; a negative zero
/// part hashes as zero so that it lands with the zero it equals.
template <typename T>
struct HashKeyTraits<std::complex<T>> {
    static std::uint64_t hash(const std::complex<T>& key)
    {
        if constexpr (std::is_same_v<T, double>) {
            return bitsOf(key.real()) ^ bitsOf(key.imag());
        } else if constexpr (std::is_same_v<T, float>) {
            return static_cast<std::uint64_t>(bitsOf(key.real()) ^ bitsOf(key.imag()));
        } else {
            T const mixed = static_cast<T>(key.real() ^ key.imag());
            using Wide = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
            return static_cast<std::uint64_t>(static_cast<Wide>(mixed));
        }
    }
    static bool equal(const std::complex<T>& a, const std::complex<T>& b)
    {
        return a.real() == b.real() && a.imag() == b.imag();
    }

private:
    static std::uint64_t bitsOf(double part)
    {
        return std::bit_cast<std::uint64_t>(part == 0.0 ? 0.0 : part);
    }
    static std::uint32_t bitsOf(float part)
    {
        return std::bit_cast<std::uint32_t>(part == 0.0f ? 0.0f : part);
    }
};

/// Keys a logical value by its byte.
template <typename T>
class BuiltinEnumLookup : public EnumLookup {
    static_assert(std::is_same_v<T, bool>, "only logical values are keyed by their byte");

public:
    BuiltinEnumLookup()
        : table_(kEnumLookupBucketCount, COSNameID())
    {
    }
    void addValue(vqArray_tag* value, COSNameID name) override;
    COSNameID lookupByValue(const vqArray_tag* value, std::uint64_t index) override;

private:
    Hashtable<T, COSNameID> table_;
};

/// Keys a numeric value of element type T by its real and imaginary parts.
template <typename T>
class BuiltinComplexEnumLookup : public EnumLookup {
public:
    BuiltinComplexEnumLookup()
        : table_(kEnumLookupBucketCount, COSNameID())
    {
    }
    void addValue(vqArray_tag* value, COSNameID name) override;
    COSNameID lookupByValue(const vqArray_tag* value, std::uint64_t index) override;

private:
    Hashtable<std::complex<T>, COSNameID> table_;
};

/// The lookup for an enumeration derived from the built-in type of the array
/// library's class ID: logical, the floating and the integer types by value,
/// everything else (0 included) by object.
[[nodiscard]] std::unique_ptr<EnumLookup> makeEnumLookup(int builtinClassID);

} // namespace tesk
