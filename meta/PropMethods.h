// PropMethods, CPropMethods: the accessors a built-in property is bound to, and how their
// values travel in a value cell.
#pragma once

#include <cstdint>
#include <type_traits>

#include <tesk/COSClass.h>
#include <tesk/COSValue.h>

namespace tesk {

/// Member functions of the built-in object class C. The releaser may be null.
template <class C, class T>
struct PropMethods {
    T (C::*getter)() const;
    void (C::*setter)(T);
    void (C::*releaser)(T);
};

/// Plain functions taking C, a pointer to the built-in object, first. The
/// releaser may be null.
template <class C, class T>
struct CPropMethods {
    T (*getter)(C);
    void (*setter)(C, T);
    void (*releaser)(C, T);
};

/// A value of an accessor in a cell: a pointer as itself, a double as its
/// bits, an int in the low 32 bits, a bool as 0 or 1.
template <class T>
[[nodiscard]] COSValue toCOSValue(T value) noexcept
{
    if constexpr (std::is_pointer_v<T>)
        return COSValue(value);
    else if constexpr (std::is_same_v<T, double>)
        return COSValue::fromDouble(value);
    else if constexpr (std::is_same_v<T, bool>)
        return COSValue::fromBool(value);
    else {
        static_assert(std::is_same_v<T, int>, "accessor values are pointers, double, int or bool");
        return COSValue::fromWord(static_cast<std::uint32_t>(value));
    }
}

/// The accessor value a cell holds, read as toCOSValue wrote it.
template <class T>
[[nodiscard]] T fromCOSValue(COSValue value) noexcept
{
    if constexpr (std::is_pointer_v<T>)
        return pointerValue<T>(value);
    else if constexpr (std::is_same_v<T, double>)
        return value.asDouble();
    else if constexpr (std::is_same_v<T, bool>)
        return value.asBool();
    else {
        static_assert(std::is_same_v<T, int>, "accessor values are pointers, double, int or bool");
        return static_cast<int>(static_cast<std::uint32_t>(value.word()));
    }
}

} // namespace tesk
