#include "vq/vqCompare.h"

#include "vq/vqCore.h"
#include "vq/vqOpaque.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

bool holdsNumbers(vqClassID id)
{
    return id == vqLogicalClass || id == vqCharClass || (id >= vqDoubleClass && id <= vqUint64Class);
}

template <class T>
double read(const void* data, std::size_t index)
{
    return static_cast<double>(static_cast<const T*>(data)[index]);
}

} // namespace

double vq::detail::elementAsDouble(vqClassID id, const void* data, std::size_t index)
{
    if (!data)
        return 0.0;
    switch (id) {
    case vqLogicalClass:
        return static_cast<const bool*>(data)[index] ? 1.0 : 0.0;
    case vqCharClass:
        return read<vqChar>(data, index);
    case vqDoubleClass:
        return read<double>(data, index);
    case vqSingleClass:
        return read<float>(data, index);
    case vqInt8Class:
        return read<std::int8_t>(data, index);
    case vqUint8Class:
        return read<std::uint8_t>(data, index);
    case vqInt16Class:
        return read<std::int16_t>(data, index);
    case vqUint16Class:
        return read<std::uint16_t>(data, index);
    case vqInt32Class:
        return read<std::int32_t>(data, index);
    case vqUint32Class:
        return read<std::uint32_t>(data, index);
    case vqInt64Class:
        return read<std::int64_t>(data, index);
    case vqUint64Class:
        return read<std::uint64_t>(data, index);
    default:
        return 0.0;
    }
}

namespace {

bool sameNumber(double x, double y, bool nansDiffer)
{
    if (std::isnan(x) || std::isnan(y))
        return !nansDiffer && std::isnan(x) && std::isnan(y);
    return x == y;
}

bool sameNumbers(const vqArray_tag* a, const vqArray_tag* b, std::size_t n, bool nansDiffer)
{
    const vqDataBlock* da = vqArrayCore::data(a);
    const vqDataBlock* db = vqArrayCore::data(b);
    auto at = [](const vqArray_tag* array, const void* data, std::size_t i) {
        return vq::detail::elementAsDouble(array->classID(), data, i);
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!sameNumber(at(a, da->real, i), at(b, db->real, i), nansDiffer)
            || !sameNumber(at(a, da->imag, i), at(b, db->imag, i), nansDiffer))
            return false;
    }
    return true;
}

bool equal(const vqArray_tag* a, const vqArray_tag* b, bool nansDiffer);

bool sameCells(const vqArray_tag* a, const vqArray_tag* b, std::size_t n, bool nansDiffer)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (!equal(vqGetCell(a, i), vqGetCell(b, i), nansDiffer))
            return false;
    }
    return true;
}

bool sameStructs(const vqArray_tag* a, const vqArray_tag* b, std::size_t n, bool nansDiffer)
{
    const int fields = vqGetNumberOfFields(a);
    if (fields != vqGetNumberOfFields(b))
        return false;
    for (int f = 0; f < fields; ++f) {
        const int g = vqGetFieldNumber(b, vqGetFieldNameByNumber(a, f));
        if (g < 0)
            return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!equal(vqGetFieldByNumber(a, i, f), vqGetFieldByNumber(b, i, g), nansDiffer))
                return false;
        }
    }
    return true;
}

bool sameHandles(const vqArray_tag* a, const vqArray_tag* b, std::size_t n)
{
    const auto* ha = static_cast<const vqHandleValue*>(vqArrayCore::data(a)->real);
    const auto* hb = static_cast<const vqHandleValue*>(vqArrayCore::data(b)->real);
    for (std::size_t i = 0; i < n; ++i) {
        if (ha[i].call != hb[i].call || ha[i].payload != hb[i].payload)
            return false;
    }
    return true;
}

bool sameOpaqueWords(const vqArray_tag* a, const vqArray_tag* b, std::size_t n)
{
    if (std::strcmp(vqGetClassName(a), vqGetClassName(b)) != 0)
        return false;
    const void* wa = vqArrayCore::data(a)->real;
    const void* wb = vqArrayCore::data(b)->real;
    return n == 0 || std::memcmp(wa, wb, n * sizeof(void*)) == 0;
}

// A 0-by-0 double for a missing array.
bool isEmptyDouble(const vqArray_tag* array)
{
    return holdsNumbers(array->classID()) && vqGetNumberOfElements(array) == 0
        && vqGetNumberOfDimensions(array) == 2 && vqGetM(array) == 0 && vqGetN(array) == 0;
}

// A kind with an equality slot judges two of its arrays itself, sizes included.
const vqOpaqueInterface* equalityOfKind(const vqArray_tag* a, const vqArray_tag* b)
{
    const vqOpaqueKind* kind = vqGetSubclass(a);
    const vqOpaqueInterface* table = kind ? vqOpaqueKindTable(kind) : nullptr;
    return table && table->isEqual && vqGetSubclass(b) == kind ? table : nullptr;
}

bool equal(const vqArray_tag* a, const vqArray_tag* b, bool nansDiffer)
{
    if (!a || !b)
        return (!a && !b) || isEmptyDouble(a ? a : b);
    if (const vqOpaqueInterface* table = equalityOfKind(a, b))
        return table->isEqual(a, b, !nansDiffer);
    if (!std::ranges::equal(vqArrayCore::dims(a), vqArrayCore::dims(b)))
        return false;
    const std::size_t n = vqGetNumberOfElements(a);
    const vqClassID ca = a->classID();
    const vqClassID cb = b->classID();
    if (holdsNumbers(ca) && holdsNumbers(cb))
        return sameNumbers(a, b, n, nansDiffer);
    if (ca != cb)
        return false;
    switch (ca) {
    case vqCellClass:
        return sameCells(a, b, n, nansDiffer);
    case vqStructClass:
        return sameStructs(a, b, n, nansDiffer);
    case vqFunctionClass:
        return sameHandles(a, b, n);
    case vqOpaqueClass:
        return sameOpaqueWords(a, b, n);
    default:
        return false;
    }
}

} // namespace

bool vqAreMatricesEqualNanOptional(const vqArray_tag* a, const vqArray_tag* b, bool nansDiffer)
{
    return equal(a, b, nansDiffer);
}

long long vqGetScalarInt(const vqArray_tag* array)
{
    const double value = vqGetScalar(array);
    // 2^63 is exact as a double; anything at or past it has no integer to give.
    if (std::isnan(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        return 0;
    return static_cast<long long>(value);
}
