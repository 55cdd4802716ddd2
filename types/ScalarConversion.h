// ScalarConversion and FloatingScalarConversion: the numeric scalar types to and from
// environment arrays.
#pragma once

#include <cstdint>
#include <type_traits>

#include <tesk/COSTypeConversion.h>
#include <vq/vqArray.h>

#include "types/COSGetScalar.h"

namespace tesk {

/// A new real 1-by-1 array of the class holding the element.
template <typename T>
COSValue newScalarArray(vqClassID classID, T element)
{
    // The double, the most common result, is written as it is made.
    if constexpr (std::is_same_v<T, double>)
        if (classID == vqDoubleClass)
            return COSValue(vqCreateDoubleScalar(element));
    vqArray_tag* array = vqCreateNumericMatrix_730(1, 1, classID, vqReal);
    *static_cast<T*>(vqGetData(array)) = element;
    return COSValue(array);
}

/// "int8 scalar" .. "uint64 scalar": the integer T of the array class classID. Values hold the
/// number sign-extended (signed T) or zero-extended (unsigned T).
template <typename T, vqClassID classID>
class ScalarConversion : public COSTypeConversion {
public:
    /// A new 1-by-1 array of the class holding the value's low bits.
    COSValue to(COSValue value) const override
    {
        return newScalarArray(classID, static_cast<T>(value.word()));
    }

    /// The array's one number, saturated and rounded to T.
    COSValue from(COSValue value) const override
    {
        const auto* array = pointerValue<const vqArray_tag*>(value);
        COSCheckScalar(array);
        const T number = COSGetScalar<T, classID>(array);
        if constexpr (std::is_signed_v<T>)
            return COSValue::fromInt(number);
        else
            return COSValue::fromWord(number);
    }
};

/// "single scalar" (float, class 7) and "double scalar" (double, class 6). Values hold the bits
/// of a double, already rounded to single precision for float; NaN and infinities pass.
template <typename T, vqClassID classID>
class FloatingScalarConversion : public COSTypeConversion {
    static_assert(std::is_floating_point_v<T>);

public:
    COSValue to(COSValue value) const override
    {
        return newScalarArray(classID, static_cast<T>(value.asDouble()));
    }

    COSValue from(COSValue value) const override
    {
        const auto* array = pointerValue<const vqArray_tag*>(value);
        double number = 0;
        // The common argument, a real double, is checked and read in one step.
        if (!vqReadRealDoubleScalar(array, &number)) {
            COSCheckScalar(array);
            number = vqGetScalar(array);
        }
        return COSValue::fromDouble(static_cast<double>(static_cast<T>(number)));
    }
};

} // namespace tesk
