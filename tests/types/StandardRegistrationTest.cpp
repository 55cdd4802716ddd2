// What start-up registers beyond the types themselves: the conversions of the scalar, string and
// "any" values from and to environment arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSNameID.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/teskInitStandardTypesAndConversions.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "sim/vqsim.h"

namespace tesk {
namespace {

COSTypeConversion* fromAny(const char* typeName)
{
    return COSTypeRepository::getConversion(COSNameID("any"), COSNameID(typeName));
}

struct Outgoing {
    const char* typeName;
    COSValue value;
    const char* arrayClass;
};

TEST(StandardRegistrationTest, EachStandardTypeLeavesAsAnArrayOfItsOwnClass)
{
    const Outgoing cases[] = {
        { "logical scalar", COSValue::fromWord(1), "logical" },
        { "int8 scalar", COSValue::fromInt(-3), "int8" },
        { "uint8 scalar", COSValue::fromWord(3), "uint8" },
        { "int16 scalar", COSValue::fromInt(-3), "int16" },
        { "uint16 scalar", COSValue::fromWord(3), "uint16" },
        { "int32 scalar", COSValue::fromInt(-3), "int32" },
        { "uint32 scalar", COSValue::fromWord(3), "uint32" },
        { "int64 scalar", COSValue::fromInt(-3), "int64" },
        { "uint64 scalar", COSValue::fromWord(3), "uint64" },
        { "single scalar", COSValue::fromDouble(1.5), "single" },
        { "double scalar", COSValue::fromDouble(1.5), "double" },
        { "char scalar", COSValue::fromWord('a'), "char" },
        { "string", COSValue(), "char" },
        { "any", COSValue(), "double" },
    };
    for (const Outgoing& c : cases) {
        COSTypeConversion* conversion = fromAny(c.typeName);
        ASSERT_NE(conversion, nullptr) << c.typeName;
        vqArray_tag* array = pointerValue<vqArray_tag*>(conversion->to(c.value));
        ASSERT_NE(array, nullptr) << c.typeName;
        EXPECT_STREQ(vqGetClassName(array), c.arrayClass) << c.typeName;
        vqDestroyArray(array);
    }
}

TEST(StandardRegistrationTest, NumbersComeInRoundedToTheirTypeAndAMissingAnyLeavesEmpty)
{
    vqArray_tag* number = vqsim::dbl(3.6);
    EXPECT_EQ(fromAny("int8 scalar")->from(COSValue(number)).asInt(), 4);
    EXPECT_EQ(fromAny("double scalar")->from(COSValue(number)).asDouble(), 3.6);
    EXPECT_EQ(fromAny("single scalar")->from(COSValue(number)).asDouble(), double(3.6f));
    vqDestroyArray(number);

    vqArray_tag* empty = pointerValue<vqArray_tag*>(fromAny("any")->to(COSValue()));
    EXPECT_STREQ(vqGetClassName(empty), "double");
    EXPECT_EQ(vqGetM(empty), 0u);
    EXPECT_EQ(vqGetN(empty), 0u);
    vqDestroyArray(empty);
}

TEST(StandardRegistrationTest, OnOffHasNeitherTypeNorConversion)
{
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID("on/off")));
    EXPECT_EQ(fromAny("on/off"), nullptr);
}

TEST(StandardRegistrationTest, ASecondCallInTheSameContextChangesNothing)
{
    const std::vector<const char*> names = { "logical scalar", "double scalar", "string", "any" };
    std::vector<COSTypeConversion*> before;
    for (const char* name : names)
        before.push_back(fromAny(name));
    const long live = utsim::liveBlocks();

    teskInitStandardTypesAndConversions();

    EXPECT_EQ(utsim::liveBlocks(), live);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(fromAny(names[i]), before[i]) << names[i];
}

} // namespace
} // namespace tesk
