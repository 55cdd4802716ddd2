// COSValue: the untagged one-word value cell that data types interpret.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include <tesk/Export.h>

namespace tesk {

/// How a data type lays its values out in a COSValue word. The numbers are
/// fixed: stored slots and saved files depend on them.
enum COSStorageType : int {
    kBoolStorage = 0, // 0 false, any other word true
    kInt8Storage = 1, // low 8 bits
    kInt16Storage = 2, // low 16 bits (also 16-bit character codes)
    kInt32Storage = 3, // low 32 bits
    kInt64Storage = 4, // the whole word
    kFloatStorage = 5, // the bits of a double already rounded to single precision
    kDoubleStorage = 6, // the bits of a double
    kPointerStorage = 7, // memory the data type owns (string, array, access record)
};

/// One 64-bit word with no tag of its own: what it means is up to the data
/// type that handles it. Default construction gives the all-zero word, which
/// every type reads as its "nothing" (0, false, +0.0, null pointer).
class TESK_API COSValue {
public:
    constexpr COSValue() noexcept = default;
    constexpr COSValue(std::nullptr_t) noexcept { }
    /// Pointer-valued types store their pointer directly.
    template <typename T>
    COSValue(T* pointer) noexcept
        : word_(reinterpret_cast<std::uintptr_t>(pointer))
    {
    }

    [[nodiscard]] static constexpr COSValue fromWord(std::uint64_t word) noexcept
    {
        COSValue v;
        v.word_ = word;
        return v;
    }
    [[nodiscard]] static constexpr COSValue fromInt(std::int64_t value) noexcept
    {
        return fromWord(static_cast<std::uint64_t>(value));
    }
    [[nodiscard]] static constexpr COSValue fromBool(bool value) noexcept { return fromWord(value ? 1 : 0); }
    [[nodiscard]] static constexpr COSValue fromDouble(double value) noexcept
    {
        return fromWord(std::bit_cast<std::uint64_t>(value));
    }

    [[nodiscard]] constexpr std::uint64_t word() const noexcept { return word_; }
    [[nodiscard]] constexpr std::int64_t asInt() const noexcept { return static_cast<std::int64_t>(word_); }
    [[nodiscard]] constexpr bool asBool() const noexcept { return word_ != 0; }
    [[nodiscard]] constexpr double asDouble() const noexcept { return std::bit_cast<double>(word_); }
    [[nodiscard]] constexpr bool isZero() const noexcept { return word_ == 0; }

    /// Compares the words, not the values: two equal strings in different
    /// buffers differ here. Ask the data type's isEqual for value equality.
    friend constexpr bool operator==(COSValue a, COSValue b) noexcept { return a.word_ == b.word_; }

private:
    std::uint64_t word_ = 0;
};

static_assert(sizeof(COSValue) == 8, "a value cell is one 64-bit word");

/// The pointer a pointer-valued cell holds, as T (null for a zero cell).
template <typename T>
[[nodiscard]] inline T pointerValue(const COSValue& value) noexcept
{
    static_assert(std::is_pointer_v<T>, "pointerValue reads pointers only");
    return reinterpret_cast<T>(static_cast<std::uintptr_t>(value.word()));
}

} // namespace tesk
