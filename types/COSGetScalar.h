// COSCheckScalar and COSGetScalar: one number out of an environment array, as the scalar
// conversions read it.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <tesk/COSMsgException.h>
#include <vq/vqArray.h>

namespace tesk {

/// Returns when the array holds exactly one real number or logical; raises RequireScalar,
/// RequireNumeric or RequireReal otherwise, checked in that order.
void COSCheckScalar(const vqArray_tag* array);

namespace scalar_detail {

/// Half away from zero, for values already known to lie inside the target's range.
template <typename T>
T roundHalfAway(double v)
{
    if (v >= 0.5)
        return static_cast<T>(std::trunc(v + 0.5));
    if (v > -0.5)
        return 0;
    return static_cast<T>(std::trunc(v - 0.5));
}

/// A double saturated at T's limits and rounded half away from zero. The 64-bit targets
/// truncate from 2^52 on: such doubles are whole already, and adding 0.5 there would round.
template <typename T>
T saturate(double v)
{
    constexpr double kExact = 4503599627370496.0; // 2^52
    if constexpr (std::is_same_v<T, std::int64_t>) {
        constexpr double kTop = 9223372036854775808.0; // 2^63
        if (v < -kTop)
            return std::numeric_limits<T>::min();
        if (v >= kTop)
            return std::numeric_limits<T>::max();
        if (v <= -kExact || v >= kExact)
            return static_cast<T>(v);
        return roundHalfAway<T>(v);
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        constexpr double kTop = 18446744073709551616.0; // 2^64
        if (v < 0)
            return 0;
        if (v >= kTop)
            return std::numeric_limits<T>::max();
        if (v >= kExact)
            return static_cast<T>(v);
        return roundHalfAway<T>(v);
    } else {
        static_assert(sizeof(T) <= 4, "8-, 16- and 32-bit targets");
        if (v < static_cast<double>(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        if (v > static_cast<double>(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return roundHalfAway<T>(v);
    }
}

} // namespace scalar_detail

/// The single element of an array that passed COSCheckScalar, as T: as stored when the array
/// is of class classID, else read as a double, saturated and rounded half away from zero. NaN
/// raises RequireNumber. A 64-bit integer of the other signedness goes through a double too,
/// keeping 53 bits.
template <typename T, vqClassID classID>
T COSGetScalar(const vqArray_tag* array)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "integer elements");
    if (array->classID() == classID) {
        if constexpr (classID == vqLogicalClass)
            return vqGetLogicals(array)[0] ? 1 : 0;
        else
            return *static_cast<const T*>(vqGetData(array));
    }
    const double v = vqGetScalar(array);
    if (array->classID() != vqInt64Class && array->classID() != vqUint64Class && vqIsNaN(v))
        throwError<RequireNumberMsgException>();
    return scalar_detail::saturate<T>(v);
}

} // namespace tesk
