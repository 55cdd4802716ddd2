// teskInitStandardTypesAndConversions: the standard types, in registration order, then the
// conversions of the scalar, string and "any" values from and to environment arrays.
#include <tesk/teskInitStandardTypesAndConversions.h>

#include <cstdint>
#include <memory>
#include <utility>

#include <tesk/COSNameID.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/FundamentalDataType.h>
#include <vq/vqArray.h>

#include "types/AnyMC.h"
#include "types/BooleanMC.h"
#include "types/CharMC.h"
#include "types/ScalarConversion.h"
#include "types/StandardTypes.h"
#include "types/StringMC.h"

namespace tesk {
namespace {

template <typename Conversion, typename... Args>
void addAnyConversion(const COSNameID& any, const char* typeName, Args&&... args)
{
    auto conversion = std::make_unique<Conversion>(std::forward<Args>(args)...);
    COSTypeRepository::addConversion(any, COSNameID(typeName), conversion.get());
    conversion.release(); // the repository's for as long as the context lives
}

} // namespace

void initStandardConversions()
{
    const COSNameID any("any");
    addAnyConversion<BooleanMC>(any, BooleanDataType::kTypeName);
    addAnyConversion<ScalarConversion<std::int8_t, vqInt8Class>>(any, ByteDataType::kTypeName);
    addAnyConversion<ScalarConversion<std::uint8_t, vqUint8Class>>(any, UnsignedByteDataType::kTypeName);
    addAnyConversion<ScalarConversion<std::int16_t, vqInt16Class>>(any, ShortDataType::kTypeName);
    addAnyConversion<ScalarConversion<std::uint16_t, vqUint16Class>>(any, UnsignedShortDataType::kTypeName);
    addAnyConversion<ScalarConversion<std::int32_t, vqInt32Class>>(any, LongDataType::kTypeName);
    addAnyConversion<ScalarConversion<std::uint32_t, vqUint32Class>>(any, UnsignedLongDataType::kTypeName);
    addAnyConversion<ScalarConversion<std::int64_t, vqInt64Class>>(any, LongLongDataType::kTypeName);
    addAnyConversion<ScalarConversion<std::uint64_t, vqUint64Class>>(
        any, UnsignedLongLongDataType::kTypeName);
    addAnyConversion<FloatingScalarConversion<float, vqSingleClass>>(any, FloatDataType::kTypeName);
    addAnyConversion<FloatingScalarConversion<double, vqDoubleClass>>(any, DoubleDataType::kTypeName);
    addAnyConversion<CharMC>(any, CharDataType::kTypeName);
    addAnyConversion<StringMC>(any, "string");
    // "any" to itself: a missing value leaves as an empty double array.
    addAnyConversion<AnyMC>(any, "any", COSNameID(), std::int32_t(vqDoubleClass), false);
}

} // namespace tesk

void teskInitStandardTypesAndConversions()
{
    using namespace tesk;

    // A second call would fail half-way on the first taken name; the
    // repository itself tells whether this context has run it.
    if (COSTypeRepository::getType(COSNameID(CharDataType::kTypeName)))
        return;
    initIntegerTypes();
    initStringType();
    initAnyType();
    initArrayTypes();
    initStandardConversions();
}
