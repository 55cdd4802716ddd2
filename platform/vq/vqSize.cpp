// The size-argument parser (the second form of vqGetDims).
#include "vq/vqCore.h"

#include <cmath>
#include <cstdint>

namespace {

// Being noreturn, it can end a branch of a function that must give a value, as the default case of
// sizeAt does.
[[noreturn]] void badSize(const char* why)
{
    vqErrMsgIdAndTxt(vq::kErrInvalidSize, "%s", why);
}

// Neither T nor the index is checked here: T must match the array's class, which sizeAt ensures by
// its switch, and i must be below the element count.
template <class T>
T elementOf(const vqArray_tag* array, std::size_t i)
{
    return static_cast<const T*>(vqArrayCore::data(array)->real)[i];
}

template <class T>
std::size_t sizeFromInteger(T value)
{
    if (value < 0)
        return 0;
    // Negative values are gone by now, so the cast keeps the value. The test matters where size_t
    // is narrower than the integer type.
    if (static_cast<std::uintmax_t>(value) > SIZE_MAX)
        badSize("A size argument is too large.");
    return static_cast<std::size_t>(value);
}

std::size_t sizeFromReal(double value)
{
    // Tested first because NaN fails both range comparisons below and would end up reported as a
    // non-integer.
    if (std::isnan(value))
        badSize("Size arguments must not be NaN.");
    // Comes before the integer test, so -2.5 and negative infinity give 0 and not an error.
    if (value < 0)
        return 0;
    // The constant is 2 to the power 64, the first double past a 64-bit size_t; converting it or
    // anything larger would be undefined.
    if (std::isinf(value) || value >= 18446744073709551616.0)
        badSize("A size argument is too large.");
    if (value != std::floor(value))
        badSize("Size arguments must be integers.");
    return static_cast<std::size_t>(value);
}

std::size_t sizeAt(const vqArray_tag* array, std::size_t i)
{
    switch (array->classID()) {
    case vqLogicalClass:
        return elementOf<bool>(array, i) ? 1 : 0;
    case vqDoubleClass:
        return sizeFromReal(elementOf<double>(array, i));
    case vqSingleClass:
        return sizeFromReal(elementOf<float>(array, i));
    case vqInt8Class:
        return sizeFromInteger(elementOf<std::int8_t>(array, i));
    case vqUint8Class:
        return sizeFromInteger(elementOf<std::uint8_t>(array, i));
    case vqInt16Class:
        return sizeFromInteger(elementOf<std::int16_t>(array, i));
    case vqUint16Class:
        return sizeFromInteger(elementOf<std::uint16_t>(array, i));
    case vqInt32Class:
        return sizeFromInteger(elementOf<std::int32_t>(array, i));
    case vqUint32Class:
        return sizeFromInteger(elementOf<std::uint32_t>(array, i));
    case vqInt64Class:
        return sizeFromInteger(elementOf<std::int64_t>(array, i));
    case vqUint64Class:
        return sizeFromInteger(elementOf<std::uint64_t>(array, i));
    default:
        badSize("Size arguments must be real numbers.");
    }
}

const vqArray_tag* sizeArgument(const vqArray_tag* array)
{
    // Has to come first, as the next line dereferences the array.
    vq::detail::need(array);
    if ((!array->isNumeric() && array->classID() != vqLogicalClass) || array->isComplex())
        badSize("Size arguments must be real numbers.");
    return array;
}

} // namespace

// One input is read as a size vector, any other number as one scalar per dimension. On entry nd
// holds the capacity of dims, on success the number of sizes written.
std::size_t vqGetDims(int nin, vqArray_tag* const* inputs, std::size_t* dims, int* nd)
{
    if (nin < 0 || (nin > 0 && !inputs) || !dims || !nd)
        vqErrMsgIdAndTxt(
            vq::kErrInvalidArgument, "%s", "The size arguments or the dimension buffer are missing.");
    std::vector<std::size_t> sizes;
    if (nin == 1) {
        const vqArray_tag* vector = sizeArgument(inputs[0]);
        const std::size_t n = vqArrayCore::count(vector);
        const auto& shape = vqArrayCore::dims(vector);
        if (n == 0) {
            sizes.assign(2, 0);
        } else if (n == 1) {
            // A lone scalar means a square: 3 gives 3 by 3.
            sizes.assign(2, sizeAt(vector, 0));
        } else {
            // Shapes 1 by 4 and 4 by 1 pass; 2 by 2 and anything with more than two dimensions are
            // refused.
            if (shape.size() != 2 || (shape[0] != 1 && shape[1] != 1))
                badSize("A size vector must be a vector.");
            for (std::size_t i = 0; i < n; ++i)
                sizes.push_back(sizeAt(vector, i));
        }
    } else {
        for (int i = 0; i < nin; ++i) {
            const vqArray_tag* scalar = sizeArgument(inputs[i]);
            if (vqArrayCore::count(scalar) != 1)
                badSize("Size arguments must be scalars.");
            sizes.push_back(sizeAt(scalar, 0));
        }
    }
    // Runs before the capacity check, so that the check counts the sizes that will really be
    // written.
    vq::detail::normaliseDims(sizes);
    if (*nd < 0 || sizes.size() > static_cast<std::size_t>(*nd))
        vqErrMsgIdAndTxt(vq::kErrInvalidArgument, "The dimension buffer holds %d sizes; %zu are needed.", *nd,
            sizes.size());
    // Computed before the first write, so an error raised up to here leaves the caller's buffer as
    // it was.
    const std::size_t count = vq::detail::elementCount(sizes);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        dims[i] = sizes[i];
    *nd = static_cast<int>(sizes.size());
    return count;
}
