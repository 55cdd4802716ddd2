// Conversion of an array between the classes that hold plain numbers.
#include "vq/vqCore.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using vq::detail::className;

bool holdsNumbers(vqClassID id)
{
    return id == vqLogicalClass || id == vqCharClass || (id >= vqDoubleClass && id <= vqUint64Class);
}

// Long double holds every 64-bit integer exactly, so integer to integer loses nothing.
long double readElement(vqClassID id, const void* data, std::size_t index)
{
    switch (id) {
    case vqLogicalClass:
        return static_cast<const bool*>(data)[index] ? 1 : 0;
    case vqCharClass:
        return static_cast<const vqChar*>(data)[index];
    case vqDoubleClass:
        return static_cast<const double*>(data)[index];
    case vqSingleClass:
        return static_cast<const float*>(data)[index];
    case vqInt8Class:
        return static_cast<const std::int8_t*>(data)[index];
    case vqUint8Class:
        return static_cast<const std::uint8_t*>(data)[index];
    case vqInt16Class:
        return static_cast<const std::int16_t*>(data)[index];
    case vqUint16Class:
        return static_cast<const std::uint16_t*>(data)[index];
    case vqInt32Class:
        return static_cast<const std::int32_t*>(data)[index];
    case vqUint32Class:
        return static_cast<const std::uint32_t*>(data)[index];
    case vqInt64Class:
        return static_cast<const std::int64_t*>(data)[index];
    default:
        return static_cast<const std::uint64_t*>(data)[index];
    }
}

template <class T>
T saturated(long double value)
{
    if (std::isnan(value))
        return 0;
    const long double rounded = std::round(value);
    if (rounded <= static_cast<long double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (rounded >= static_cast<long double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(rounded);
}

void writeElement(vqClassID id, void* data, std::size_t index, long double value)
{
    switch (id) {
    case vqLogicalClass:
        if (std::isnan(value))
            vqErrMsgIdAndTxt(vq::kErrInvalidData, "%s", "NaN cannot be converted to logical.");
        static_cast<bool*>(data)[index] = value != 0;
        return;
    case vqCharClass:
        static_cast<vqChar*>(data)[index] = saturated<vqChar>(value);
        return;
    case vqDoubleClass:
        static_cast<double*>(data)[index] = static_cast<double>(value);
        return;
    case vqSingleClass:
        static_cast<float*>(data)[index] = static_cast<float>(value);
        return;
    case vqInt8Class:
        static_cast<std::int8_t*>(data)[index] = saturated<std::int8_t>(value);
        return;
    case vqUint8Class:
        static_cast<std::uint8_t*>(data)[index] = saturated<std::uint8_t>(value);
        return;
    case vqInt16Class:
        static_cast<std::int16_t*>(data)[index] = saturated<std::int16_t>(value);
        return;
    case vqUint16Class:
        static_cast<std::uint16_t*>(data)[index] = saturated<std::uint16_t>(value);
        return;
    case vqInt32Class:
        static_cast<std::int32_t*>(data)[index] = saturated<std::int32_t>(value);
        return;
    case vqUint32Class:
        static_cast<std::uint32_t*>(data)[index] = saturated<std::uint32_t>(value);
        return;
    case vqInt64Class:
        static_cast<std::int64_t*>(data)[index] = saturated<std::int64_t>(value);
        return;
    default:
        static_cast<std::uint64_t*>(data)[index] = saturated<std::uint64_t>(value);
        return;
    }
}

} // namespace

vqArray_tag* vqMustBe(const vqArray_tag* array, vqClassID classID)
{
    vq::detail::need(array);
    const vqClassID from = array->classID();
    if (from == classID)
        return const_cast<vqArray_tag*>(array);
    if (!holdsNumbers(from) || !holdsNumbers(classID))
        vqErrMsgIdAndTxt(vq::kErrWrongClass, "Conversion to %s from %s is not possible.", className(classID),
            className(from));
    const bool complex = array->isComplex();
    if (complex && (classID == vqLogicalClass || classID == vqCharClass))
        vqErrMsgIdAndTxt(
            vq::kErrInvalidData, "Complex values cannot be converted to %s.", className(classID));
    vqArray_tag* result = vqArrayCore::make(classID, complex ? vqComplex : vqReal, vqArrayCore::dims(array));
    try {
        const vqDataBlock* source = vqArrayCore::data(array);
        const vqDataBlock* target = vqArrayCore::data(result);
        for (std::size_t i = 0, n = vqArrayCore::count(array); i < n; ++i) {
            writeElement(classID, target->real, i, readElement(from, source->real, i));
            if (complex)
                writeElement(classID, target->imag, i, readElement(from, source->imag, i));
        }
    } catch (...) {
        vqDestroyArray(result);
        throw;
    }
    return result;
}
