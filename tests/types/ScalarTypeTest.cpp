// The scalar types: registration, what each type reports, equality and order
// by kind, equality with equal NaNs, and the possible values of "on/off".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/FundamentalDataType.h>
#include <tesk/teskInitStandardTypesAndConversions.h>
#include <ut/ut.h>

namespace tesk {
namespace {

COSDataType* registeredType(const char* name)
{
    teskInitStandardTypesAndConversions();
    COSDataType* type = COSDataTypePtrHelper().getObject(COSDataTypePtr(name));
    EXPECT_NE(type, nullptr) << name;
    return type;
}

COSValue word(std::uint64_t w)
{
    return COSValue::fromWord(w);
}

COSValue number(double d)
{
    return COSValue::fromDouble(d);
}

TEST(ScalarTypeTest, StartUpRegistersTwelveScalarsThenStringAndNotOnOff)
{
    EXPECT_TRUE(COSDataTypePtr("double scalar")) << "the context's start-up registers them";
    teskInitStandardTypesAndConversions(); // a second call changes nothing

    const std::vector<std::string> expected = { "char scalar", "logical scalar", "int8 scalar",
        "uint8 scalar", "int16 scalar", "uint16 scalar", "int32 scalar", "uint32 scalar", "int64 scalar",
        "uint64 scalar", "single scalar", "double scalar", "string" };
    std::vector<std::string> listed;
    COSIterator types = COSTypeRepository::getGlobalTypes();
    while (types.hasMoreElements()) {
        COSDataType* type = COSDataTypePtrHelper().getObject(types.nextElement());
        if (type && std::find(expected.begin(), expected.end(), type->getName()) != expected.end())
            listed.emplace_back(type->getName());
    }
    EXPECT_EQ(listed, expected);
    EXPECT_FALSE(COSDataTypePtr("on/off"));
}

TEST(ScalarTypeTest, EachTypeReportsItsLayout)
{
    struct Row {
        const char* name;
        const char* declaration;
        COSStorageType storage;
        int bits;
        std::size_t bytes;
        int qafFormat;
    };
    static const Row kRows[] = {
        { "char scalar", "vqChar", kInt16Storage, 16, 2, 3 },
        { "logical scalar", "bool", kBoolStorage, 8, 1, 3 },
        { "int8 scalar", "int8_t", kInt8Storage, 8, 1, 3 },
        { "uint8 scalar", "uint8_t", kInt8Storage, 8, 1, 3 },
        { "int16 scalar", "int16_t", kInt16Storage, 16, 2, 3 },
        { "uint16 scalar", "uint16_t", kInt16Storage, 16, 2, 3 },
        { "int32 scalar", "int32_t", kInt32Storage, 32, 4, 3 },
        { "uint32 scalar", "uint32_t", kInt32Storage, 32, 4, 3 },
        { "int64 scalar", "int64_t", kInt64Storage, 64, 8, 0 },
        { "uint64 scalar", "uint64_t", kInt64Storage, 64, 8, 0 },
        { "single scalar", "float", kFloatStorage, 32, 4, 0 },
        { "double scalar", "double", kDoubleStorage, 64, 8, 0 },
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        COSDataType* type = registeredType(row.name);
        ASSERT_NE(type, nullptr);
        EXPECT_STREQ(type->getName(), row.name);
        EXPECT_STREQ(type->getDeclarationName(), row.declaration);
        EXPECT_EQ(type->getStorageType(), row.storage);
        EXPECT_EQ(type->getSizeInBits(), row.bits);
        EXPECT_EQ(type->getValueSizeInBytes(word(12345)), row.bytes);
        EXPECT_EQ(type->getQafFormat(), row.qafFormat);
        EXPECT_STREQ(type->getCategoryName(), "Fundamental");
        EXPECT_EQ(type->getDescription(), nullptr);
        EXPECT_TRUE(type->getDefaultValue().isZero());
        EXPECT_FALSE(type->isPossibleValuesFinite());
        EXPECT_FALSE(type->getPossibleValues().hasMoreElements());
        EXPECT_EQ(type->copyInternal(word(77)), word(77));
        EXPECT_FALSE(type->canContainInterfaces());
    }
}

TEST(ScalarTypeTest, EqualityAndOrderFollowTheKind)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* type;
        COSValue a;
        COSValue b;
        bool equal;
        int order;
    };
    const Case kCases[] = {
        { "logical scalar", word(1), word(2), true, 0 },
        { "logical scalar", word(0), word(7), false, -1 },
        { "logical scalar", word(1ull << 40), word(0), false, 1 }, // any non-zero word is true
        { "int8 scalar", COSValue::fromInt(-1), word(1), false, -1 },
        { "int8 scalar", word(0x1FF), COSValue::fromInt(-1), true, 0 }, // only the low byte counts
        { "uint8 scalar", word(255), word(1), false, 1 },
        { "int16 scalar", COSValue::fromInt(-300), word(300), false, -1 },
        { "uint16 scalar", word(0xFFFF), word(1), false, 1 },
        { "char scalar", word(0xFFFF), word('a'), false, 1 }, // character codes are unsigned
        { "int32 scalar", COSValue::fromInt(INT32_MIN), word(0), false, -1 },
        { "uint32 scalar", word(0xFFFFFFFF), word(0), false, 1 },
        { "int64 scalar", COSValue::fromInt(INT64_MIN), word(0), false, -1 },
        { "uint64 scalar", word(UINT64_MAX), word(0), false, 1 },
        { "double scalar", number(1.5), number(2.5), false, -1 },
        { "double scalar", number(0.0), number(-0.0), true, 0 },
        { "double scalar", number(nan), number(nan), false, 1 },
        { "double scalar", number(nan), number(1.0), false, 1 },
        { "double scalar", number(1.0), number(nan), false, 1 },
        { "double scalar", number(1.0), number(1.0 + 1e-12), false, -1 },
        { "single scalar", number(1.0), number(1.0 + 1e-12), true, 0 }, // one single-precision number
        { "single scalar", number(1.0), number(1.001), false, -1 },
        { "single scalar", number(nan), number(1.0), false, 1 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(
            std::string(c.type) + " " + std::to_string(c.a.word()) + " vs " + std::to_string(c.b.word()));
        COSDataType* type = registeredType(c.type);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->isEqual(c.a, c.b), c.equal);
        EXPECT_EQ(type->compare(c.a, c.b), c.order);
    }
}

TEST(ScalarTypeTest, EqualNansComparesBitPatterns)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* type;
        COSValue a;
        COSValue b;
        bool equal;
    };
    const Case kCases[] = {
        { "double scalar", number(nan), number(nan), true },
        { "double scalar", number(nan), number(-nan), false }, // another bit pattern
        { "double scalar", number(0.0), number(-0.0), false },
        { "double scalar", number(2.0), number(2.0), true },
        { "single scalar", number(nan), number(nan), true },
        { "single scalar", number(0.0), number(-0.0), false },
        { "single scalar", number(1.0), number(1.0 + 1e-12), true },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.type);
        auto* nans = dynamic_cast<CompareEqualNans*>(registeredType(c.type));
        ASSERT_NE(nans, nullptr);
        EXPECT_EQ(nans->isEqualWithEqualNans(c.a, c.b), c.equal);
    }
    EXPECT_EQ(dynamic_cast<CompareEqualNans*>(registeredType("int32 scalar")), nullptr);
}

TEST(ScalarTypeTest, OnOffListsFalseThenTrueOnEveryCall)
{
    std::unique_ptr<COSDataType> onOff(OnOffBooleanDataType::createType());
    EXPECT_STREQ(onOff->getName(), "on/off");
    EXPECT_STREQ(onOff->getDeclarationName(), "char");
    EXPECT_STREQ(onOff->getPossibleValuesDescription(), "on/off");
    EXPECT_TRUE(onOff->isPossibleValuesFinite());
    EXPECT_TRUE(onOff->isEqual(word(3), word(1)));
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        Enumeration<COSValue> values = onOff->getPossibleValues();
        std::vector<std::uint64_t> words;
        while (values.hasMoreElements())
            words.push_back(values.nextElement().word());
        EXPECT_EQ(words, (std::vector<std::uint64_t> { 0, 1 }));
    }
}

TEST(ScalarTypeTest, FactoriesReportAFailedAllocation)
{
    for (auto* factory :
        { &CharDataType::createType, &BooleanDataType::createType, &OnOffBooleanDataType::createType,
            &ByteDataType::createType, &UnsignedLongLongDataType::createType, &DoubleDataType::createType }) {
        const long before = utsim::liveBlocks();
        utsim::failAllocationAfter(1);
        EXPECT_THROW((void)factory(), COSOutOfMemoryException);
        utsim::failAllocationAfter(0);
        EXPECT_EQ(utsim::liveBlocks(), before);
    }
}

} // namespace
} // namespace tesk
