// What a data type inherits from COSDataType: the hash by storage kind and the defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include <tesk/COSDataType.h>
#include <tesk/COSMsgException.h>
#include <tesk/Enumeration.h>

#include "sim/TestDataType.h"

namespace tesk {
namespace {

using PlainType = sim::TestDataType;

TEST(DataTypeTest, DefaultHashFollowsTheStorageKind)
{
    struct Case {
        int storage;
        COSValue value;
        std::uint32_t hash;
    };
    const Case cases[] = {
        { kBoolStorage, COSValue::fromWord(5), 1 },
        { kBoolStorage, COSValue(), 0 },
        { kInt8Storage, COSValue::fromWord(0x12ff), 0xffffffffu },
        { kInt16Storage, COSValue::fromWord(0x18000), 0xffff8000u },
        { kInt32Storage, COSValue::fromWord(0x1234567887654321), 0x87654321u },
        { kInt64Storage, COSValue::fromWord((std::uint64_t { 2 } << 32) | 1), 3 },
        { kDoubleStorage, COSValue::fromWord(0xffffffffffffffff), 0xfffffffeu },
        { kFloatStorage, COSValue::fromDouble(3.7), 3 },
        { kFloatStorage, COSValue::fromDouble(-2.5), 0xfffffffeu },
        // Out of the integer range or NaN: clamped, never undefined.
        { kFloatStorage, COSValue::fromDouble(1e300), 0xffffffffu },
        { kFloatStorage, COSValue::fromDouble(std::numeric_limits<double>::infinity()), 0xffffffffu },
        { kFloatStorage, COSValue::fromDouble(-1e300), 0 },
        { kFloatStorage, COSValue::fromDouble(-std::numeric_limits<double>::infinity()), 0 },
        { kFloatStorage, COSValue::fromDouble(std::nan("")), 0 },
        { kFloatStorage, COSValue::fromDouble(-std::nan("")), 0 },
        { kPointerStorage, COSValue::fromWord(4096), 512 },
        { 8, COSValue::fromWord(77), 0 },
        { -1, COSValue::fromWord(77), 0 },
    };
    for (const Case& c : cases) {
        PlainType type("plain", nullptr, static_cast<COSStorageType>(c.storage));
        EXPECT_EQ(type.getHashCode(c.value), c.hash)
            << "storage " << c.storage << ", word " << c.value.word();
    }
}

TEST(DataTypeTest, DefaultsOfTheBase)
{
    PlainType type("plain");
    EXPECT_EQ(type.copyInternal(COSValue::fromWord(41)).word(), 41u);
    type.destroyInternal(COSValue());
    EXPECT_EQ(type.copies, 1);
    EXPECT_EQ(type.destroys, 1);

    EXPECT_TRUE(type.getDefaultValue().isZero());
    EXPECT_FALSE(type.isPossibleValuesFinite());
    EXPECT_FALSE(type.getPossibleValues().hasMoreElements());
    EXPECT_FALSE(type.canContainInterfaces());
    EXPECT_FALSE(type.getInterfaces(COSValue::fromWord(8)).hasMoreElements());
    EXPECT_EQ(type.getQafFormat(), 0);
    EXPECT_FALSE(type.isDOVRIKArrayType());
    EXPECT_EQ(type.getDescription(), nullptr);

    COSMsgException reason;
    EXPECT_TRUE(type.isValueValid(COSValue::fromWord(1), reason));
    EXPECT_STREQ(reason.getID(), "") << "the base leaves the exception untouched";
}

} // namespace
} // namespace tesk
