// The scalar types: the defaults of FundamentalDataType, the factories, the
// equal-NaN comparisons, the values of "on/off" and their registration.
#include <tesk/FundamentalDataType.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/Enumeration.h>

#include "foundation/OutOfMemory.h"
#include "types/COSIntegerDataT.h"
#include "types/StandardTypes.h"

namespace tesk {

const char* FundamentalDataType::getCategoryName() const
{
    return "Fundamental";
}

int FundamentalDataType::compare(COSValue a, COSValue b) const
{
    // Tells equal from unequal only: 2 stands for every unequal pair, whichever value is larger.
    return isEqual(a, b) ? 0 : 2;
}

COSValue FundamentalDataType::copyInternal(COSValue value) const
{
    // Goes through the type's own copy, so a type that changes copy changes this with it.
    return copy(value);
}

// By default a value owns nothing outside its word, so there is nothing to free.
void FundamentalDataType::destroy(COSValue) const { }

COSDataType* CharDataType::createType()
{
    // The storage kind gives only the width, here the same as for the short types; the first
    // template argument carries the signedness, and the last is the type class being completed.
    return new COSIntegerDataT<char16_t, kInt16Storage, CharDataType>();
}

COSDataType* BooleanDataType::createType()
{
    return new COSIntegerDataT<bool, kBoolStorage, BooleanDataType>();
}

COSDataType* OnOffBooleanDataType::createType()
{
    return new OnOffBooleanDataTypeImpl();
}

COSDataType* ByteDataType::createType()
{
    return new COSIntegerDataT<std::int8_t, kInt8Storage, ByteDataType>();
}

COSDataType* UnsignedByteDataType::createType()
{
    return new COSIntegerDataT<std::uint8_t, kInt8Storage, UnsignedByteDataType>();
}

COSDataType* ShortDataType::createType()
{
    return new COSIntegerDataT<std::int16_t, kInt16Storage, ShortDataType>();
}

COSDataType* UnsignedShortDataType::createType()
{
    return new COSIntegerDataT<std::uint16_t, kInt16Storage, UnsignedShortDataType>();
}

COSDataType* LongDataType::createType()
{
    return new COSIntegerDataT<std::int32_t, kInt32Storage, LongDataType>();
}

COSDataType* UnsignedLongDataType::createType()
{
    return new COSIntegerDataT<std::uint32_t, kInt32Storage, UnsignedLongDataType>();
}

COSDataType* LongLongDataType::createType()
{
    return new COSIntegerDataT<std::int64_t, kInt64Storage, LongLongDataType>();
}

COSDataType* UnsignedLongLongDataType::createType()
{
    return new COSIntegerDataT<std::uint64_t, kInt64Storage, UnsignedLongLongDataType>();
}

COSDataType* FloatDataType::createType()
{
    // The same template serves the floating types, told apart by element type and storage kind.
    return new COSIntegerDataT<float, kFloatStorage, FloatDataType>();
}

COSDataType* DoubleDataType::createType()
{
    return new COSIntegerDataT<double, kDoubleStorage, DoubleDataType>();
}

bool FloatDataType::isEqualWithEqualNans(COSValue a, COSValue b) const
{
    // Compares bit patterns after rounding both values to single, so a NaN equals one with the
    // same bits, which == would deny, while 0.0 and -0.0 differ. Doubles that differ only beyond
    // single precision count as equal.
    return std::bit_cast<std::uint32_t>(roundToSingle(a)) == std::bit_cast<std::uint32_t>(roundToSingle(b));
}

bool DoubleDataType::isEqualWithEqualNans(COSValue a, COSValue b) const
{
    // The whole word is compared without rounding, so a difference in the last bit already makes
    // two values unequal.
    return a.word() == b.word();
}

const char* OnOffBooleanDataTypeImpl::getPossibleValuesDescription() const
{
    return "on/off";
}

bool OnOffBooleanDataTypeImpl::isPossibleValuesFinite() const
{
    return true;
}

Enumeration<COSValue> OnOffBooleanDataTypeImpl::getPossibleValues() const
{
    // Built on the first request; every later enumeration walks the same list.
    static std::vector<COSValue> values;
    static bool built = false;
    if (!built) {
        // The flag is set only after the list is filled: if the allocation fails, the error leaves
        // built false and the next call tries again. False comes before true in the list.
        translateOutOfMemory([] { values = { COSValue::fromBool(false), COSValue::fromBool(true) }; });
        built = true;
    }
    return Enumeration<COSValue>(new VectorEnum<COSValue>(values));
}

void registerNewType(COSDataType* (*factory)())
{
    // Held here until the repository has accepted it: when addGlobalType throws, for instance
    // because the name is taken, the type still belongs to this function and is deleted on the way
    // out.
    std::unique_ptr<COSDataType> type(factory());
    COSTypeRepository::addGlobalType(type.get());
    type.release(); // it belongs to its registration now
}

void initIntegerTypes()
{
    // The order here is the order in which the repository later lists the types. The on/off type
    // is not among them, so calling this does not register it.
    static constexpr COSDataType* (*kFactories[])() = {
        &CharDataType::createType,
        &BooleanDataType::createType,
        &ByteDataType::createType,
        &UnsignedByteDataType::createType,
        &ShortDataType::createType,
        &UnsignedShortDataType::createType,
        &LongDataType::createType,
        &UnsignedLongDataType::createType,
        &LongLongDataType::createType,
        &UnsignedLongLongDataType::createType,
        &FloatDataType::createType,
        &DoubleDataType::createType,
    };
    // An error stops the loop and passes to the caller with the earlier types still registered: if
    // the third factory fails, the first two stay. A second run in the same context raises
    // TypeRedefinedMsgException at the first type still registered.
    for (auto* factory : kFactories)
        registerNewType(factory);
}

} // namespace tesk
