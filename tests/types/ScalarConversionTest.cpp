// The scalar, logical, char and string conversions from and to environment arrays: rounding
// and saturation, the order of their checks, and what each makes of a value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <tesk/COSMsgException.h>
#include <ut/ut.h>
#include <vq/vq.h>
#include <vq/vqContext.h>

#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "types/AnyMC.h"
#include "types/BooleanMC.h"
#include "types/CharMC.h"
#include "types/ScalarConversion.h"
#include "types/StringMC.h"

namespace tesk {
namespace {

using testsupport::expectError;

/// A 1-by-1 array of the class holding the element as stored.
template <typename T>
vqArray_tag* scalarOf(vqClassID id, T element)
{
    vqArray_tag* array = vqCreateNumericMatrix_730(1, 1, id, vqReal);
    std::memcpy(vqGetData(array), &element, sizeof element);
    return array;
}

vqArray_tag* doubleOf(double v)
{
    return scalarOf(vqDoubleClass, v);
}

vqArray_tag* complexOf(double re, double im)
{
    vqArray_tag* array = vqCreateDoubleMatrix(1, 1, vqComplex);
    *static_cast<double*>(vqGetData(array)) = re;
    *static_cast<double*>(vqGetImagData(array)) = im;
    return array;
}

vqArray_tag* doubles(std::size_t m, std::size_t n)
{
    return vqCreateDoubleMatrix(m, n, vqReal);
}

vqArray_tag* logicals(std::size_t m, std::size_t n)
{
    const std::size_t dims[] = { m, n };
    return vqCreateLogicalArray(2, dims);
}

COSValue of(const vqArray_tag* array)
{
    return COSValue(array);
}

const double kTwo64 = std::ldexp(1.0, 64);

template <typename T>
T elementOf(COSValue array)
{
    T element;
    std::memcpy(&element, vqGetData(pointerValue<const vqArray_tag*>(array)), sizeof element);
    return element;
}

/// What a failed conversion raises: its class, identifier and whole message.
struct Refusal {
    std::function<void(std::function<void()>)> expect;
};

template <class E>
Refusal refusal(const char* message)
{
    return { [message](std::function<void()> call) {
        expectError<E>(typename E::Key().getName(), message, call);
    } };
}

/// An array that a conversion refuses, and how.
struct RefusedCase {
    const char* what;
    vqArray_tag* array;
    const Refusal& error;
};

void expectRefusals(const COSTypeConversion& conversion, const std::vector<RefusedCase>& cases)
{
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.error.expect([&] { conversion.from(COSValue(c.array)); });
    }
}

const Refusal kScalar = refusal<RequireScalarMsgException>("Value must be a scalar.");
const Refusal kNumeric = refusal<RequireNumericMsgException>("Value must be numeric.");
const Refusal kReal = refusal<RequireRealMsgException>("Value must be real.");
const Refusal kNumber = refusal<RequireNumberMsgException>("Value must be a number.");
const Refusal kLogical = refusal<RequireLogicalMsgException>("Value must be logical.");
const Refusal kChar = refusal<RequireCharMsgException>("Value must be a single character.");
const Refusal kString = refusal<RequireStringMsgException>("Value must be a string.");

TEST(ScalarConversionTest, IntegersSaturateAndRoundHalfAwayFromZero)
{
    const ScalarConversion<std::int8_t, vqInt8Class> int8;
    const ScalarConversion<std::uint8_t, vqUint8Class> uint8;
    const ScalarConversion<std::int16_t, vqInt16Class> int16;
    const ScalarConversion<std::uint32_t, vqUint32Class> uint32;
    const ScalarConversion<std::int64_t, vqInt64Class> int64;
    const ScalarConversion<std::uint64_t, vqUint64Class> uint64;
    const double below = std::nextafter(0.5, 0.0); // 0.49999999999999994: + 0.5 rounds up to 1
    struct Case {
        const char* what;
        const COSTypeConversion& conversion;
        vqArray_tag* array;
        std::int64_t word;
    } cases[] = {
        { "int8 200", int8, doubleOf(200), 127 },
        { "int8 -200", int8, doubleOf(-200), -128 },
        { "int8 2.5", int8, doubleOf(2.5), 3 },
        { "int8 -2.5", int8, doubleOf(-2.5), -3 },
        { "int8 -0.4", int8, doubleOf(-0.4), 0 },
        { "int8 +Inf", int8, doubleOf(INFINITY), 127 },
        { "int8 -Inf", int8, doubleOf(-INFINITY), -128 },
        { "int8 just below 0.5", int8, doubleOf(below), 0 },
        { "int8 just above -0.5", int8, doubleOf(-below), 0 },
        { "int8 from int16 -300", int8, scalarOf<std::int16_t>(vqInt16Class, -300), -128 },
        { "uint8 -3", uint8, doubleOf(-3), 0 },
        { "uint8 255.5", uint8, doubleOf(255.5), 255 },
        { "uint8 0.5", uint8, doubleOf(0.5), 1 },
        { "int16 from single 1.5", int16, scalarOf(vqSingleClass, 1.5f), 2 },
        { "uint32 4294967295.4", uint32, doubleOf(4294967295.4), 4294967295 },
        { "uint32 5e9", uint32, doubleOf(5e9), 4294967295 },
        { "int64 -2^63", int64, doubleOf(-std::ldexp(1.0, 63)), std::numeric_limits<std::int64_t>::min() },
        { "int64 -1e300", int64, doubleOf(-1e300), std::numeric_limits<std::int64_t>::min() },
        { "int64 2^63", int64, doubleOf(std::ldexp(1.0, 63)), std::numeric_limits<std::int64_t>::max() },
        { "int64 2^52 - 0.5", int64, doubleOf(4503599627370495.5), 4503599627370496 },
        { "int64 -2^52 - 1", int64, doubleOf(-4503599627370497.0), -4503599627370497 },
        { "int64 2^52 + 1", int64, doubleOf(4503599627370497.0), 4503599627370497 },
        { "int64 -2.5", int64, doubleOf(-2.5), -3 },
        { "int64 as stored", int64, scalarOf<std::int64_t>(vqInt64Class, 9007199254740993),
            9007199254740993 },
        // Through a double, the other signedness keeps 53 bits.
        { "int64 from uint64 2^53 + 1", int64, scalarOf<std::uint64_t>(vqUint64Class, 9007199254740993u),
            9007199254740992 },
        { "int64 from uint64 max", int64, scalarOf(vqUint64Class, ~std::uint64_t(0)),
            std::numeric_limits<std::int64_t>::max() },
        { "uint64 2^64", uint64, doubleOf(kTwo64), -1 },
        { "uint64 1e30", uint64, doubleOf(1e30), -1 },
        { "uint64 just below 2^64", uint64, doubleOf(std::nextafter(kTwo64, 0.0)), -2048 },
        { "uint64 -0.4", uint64, doubleOf(-0.4), 0 },
        { "uint64 0.4", uint64, doubleOf(0.4), 0 },
        { "uint64 2.5", uint64, doubleOf(2.5), 3 },
        { "uint64 from int64 -1", uint64, scalarOf<std::int64_t>(vqInt64Class, -1), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.conversion.from(of(c.array)).asInt(), c.word);
    }
    kNumber.expect([&] { int8.from(of(doubleOf(NAN))); });
    kNumber.expect([&] { uint64.from(of(scalarOf(vqSingleClass, NAN))); });
}

TEST(ScalarConversionTest, ValuesAreSignOrZeroExtendedAndLeaveAsTheirLowBits)
{
    const ScalarConversion<std::int8_t, vqInt8Class> int8;
    const ScalarConversion<std::uint8_t, vqUint8Class> uint8;
    const ScalarConversion<std::uint16_t, vqUint16Class> uint16;
    const ScalarConversion<std::int32_t, vqInt32Class> int32;
    EXPECT_EQ(int8.from(of(doubleOf(-3))).word(), 0xFFFFFFFFFFFFFFFDu);
    EXPECT_EQ(uint8.from(of(doubleOf(255))).word(), 255u);
    EXPECT_EQ(int32.from(of(scalarOf<std::int32_t>(vqInt32Class, -7))).asInt(), -7);

    COSValue array = uint16.to(COSValue::fromWord(0x12345));
    const vqArray_tag* made = pointerValue<const vqArray_tag*>(array);
    EXPECT_EQ(made->classID(), vqUint16Class);
    EXPECT_TRUE(vqIsRealScalar(made));
    EXPECT_EQ(elementOf<std::uint16_t>(array), 0x2345);
    COSValue negative = int8.to(COSValue::fromInt(-3));
    EXPECT_EQ(pointerValue<const vqArray_tag*>(negative)->classID(), vqInt8Class);
    EXPECT_EQ(elementOf<std::int8_t>(negative), -3);
    EXPECT_EQ(int8.from(negative).asInt(), -3) << "round trip";
}

TEST(ScalarConversionTest, NumericChecksComeInOrderCountNumericRealNumber)
{
    const ScalarConversion<std::int32_t, vqInt32Class> int32;
    const FloatingScalarConversion<double, vqDoubleClass> dbl;
    EXPECT_EQ(int32.from(of(vqCreateLogicalScalar(true))).asInt(), 1);
    EXPECT_EQ(int32.from(of(scalarOf<std::int32_t>(vqInt32Class, std::numeric_limits<std::int32_t>::min())))
                  .asInt(),
        std::numeric_limits<std::int32_t>::min());
    std::vector<RefusedCase> cases = {
        { "no array", nullptr, kScalar },
        { "1-by-2", doubles(1, 2), kScalar },
        { "empty", doubles(0, 0), kScalar },
        { "1-by-2 char", vqCreateString("ab"), kScalar },
        { "1-by-1 char", vqCreateString("a"), kNumeric },
        { "1-by-1 cell", vqCreateCellMatrix(1, 1), kNumeric },
        { "complex", complexOf(1, 2), kReal },
        { "complex NaN", complexOf(NAN, 1), kReal },
    };
    expectRefusals(dbl, cases);
    cases.push_back({ "NaN", doubleOf(NAN), kNumber });
    expectRefusals(int32, cases);
}

TEST(ScalarConversionTest, FloatingScalarsTakeAnyRealNumberNaNIncluded)
{
    const FloatingScalarConversion<float, vqSingleClass> single;
    const FloatingScalarConversion<double, vqDoubleClass> dbl;
    EXPECT_TRUE(std::isnan(dbl.from(of(doubleOf(NAN))).asDouble()));
    EXPECT_EQ(dbl.from(of(doubleOf(-INFINITY))).asDouble(), -INFINITY);
    EXPECT_EQ(single.from(of(doubleOf(0.1))).asDouble(), static_cast<double>(0.1f));
    EXPECT_NE(single.from(of(doubleOf(0.1))).asDouble(), 0.1);
    EXPECT_EQ(dbl.from(of(scalarOf<std::int32_t>(vqInt32Class, -7))).asDouble(), -7.0);
    EXPECT_EQ(dbl.from(of(vqCreateLogicalScalar(true))).asDouble(), 1.0);

    COSValue singleArray = single.to(COSValue::fromDouble(0.1));
    EXPECT_EQ(pointerValue<const vqArray_tag*>(singleArray)->classID(), vqSingleClass);
    EXPECT_EQ(elementOf<float>(singleArray), 0.1f);
    COSValue doubleArray = dbl.to(COSValue::fromDouble(0.1));
    EXPECT_EQ(pointerValue<const vqArray_tag*>(doubleArray)->classID(), vqDoubleClass);
    EXPECT_TRUE(vqIsRealScalar(pointerValue<const vqArray_tag*>(doubleArray)));
    EXPECT_EQ(elementOf<double>(doubleArray), 0.1);
}

TEST(ScalarConversionTest, LogicalScalarChecksTheClassBeforeTheSize)
{
    const BooleanMC logical;
    EXPECT_EQ(logical.from(of(vqCreateLogicalScalar(true))).word(), 1u);
    EXPECT_EQ(logical.from(of(vqCreateLogicalScalar(false))).word(), 0u);
    expectRefusals(logical,
        {
            { "no array", nullptr, kScalar },
            { "1-by-1 double", doubleOf(1), kLogical },
            { "2-by-2 double", doubles(2, 2), kLogical },
            { "2-by-2 logical", logicals(2, 2), kScalar },
            { "empty logical", logicals(0, 0), kScalar },
        });
    for (std::uint64_t word : { 0ull, 1ull, 0x100ull, ~0ull }) {
        COSValue array = logical.to(COSValue::fromWord(word));
        const vqArray_tag* made = pointerValue<const vqArray_tag*>(array);
        ASSERT_EQ(made->classID(), vqLogicalClass);
        EXPECT_TRUE(vqIsScalar(made));
        EXPECT_EQ(vqGetLogicals(made)[0], word != 0) << word;
    }
}

TEST(ScalarConversionTest, CharScalarChecksTheSizeBeforeTheClass)
{
    const CharMC character;
    EXPECT_EQ(character.from(of(vqCreateString("A"))).word(), 65u);
    EXPECT_EQ(character.from(of(scalarOf<vqChar>(vqCharClass, 0x263A))).word(), 0x263Au);
    expectRefusals(character,
        {
            { "no array", nullptr, kScalar },
            { "2-by-2 double", doubles(2, 2), kScalar },
            { "1-by-1 double", doubleOf(65), kChar },
            { "1-by-1 logical", vqCreateLogicalScalar(true), kChar },
            // What `to` makes of code 0 does not come back: an empty char array is no scalar.
            { "empty char", vqCreateString(""), kScalar },
        });
    const vqArray_tag* none = pointerValue<const vqArray_tag*>(character.to(COSValue::fromWord(0)));
    EXPECT_EQ(none->classID(), vqCharClass);
    EXPECT_EQ(vqGetM(none), 0u);
    EXPECT_EQ(vqGetN(none), 0u);
    COSValue letter = character.to(COSValue::fromWord('Z'));
    EXPECT_EQ(vqArrayToStdString(pointerValue<const vqArray_tag*>(letter)), "Z");
    EXPECT_TRUE(vqIsScalar(pointerValue<const vqArray_tag*>(letter)));
}

TEST(ScalarConversionTest, StringsAreNewTextsOwnedByTheValue)
{
    const StringMC string;
    const long blocks = utsim::liveBlocks();
    EXPECT_TRUE(string.from(COSValue()).isZero()) << "no array is the null string";
    COSValue empty = string.from(of(vqCreateString("")));
    ASSERT_FALSE(empty.isZero()) << "an empty char array is the empty string, not null";
    EXPECT_STREQ(pointerValue<const char*>(empty), "");
    COSValue text = string.from(of(vqCreateString("Position")));
    EXPECT_STREQ(pointerValue<const char*>(text), "Position");
    EXPECT_EQ(utsim::liveBlocks(), blocks + 2) << "from the utilities allocator";
    utFree(pointerValue<char*>(empty));
    utFree(pointerValue<char*>(text));

    kString.expect([&] { string.from(of(doubleOf(1))); });
    kString.expect([&] { string.from(of(vqCreateCellMatrix(0, 0))); });

    const vqArray_tag* fromNull = pointerValue<const vqArray_tag*>(string.to(COSValue()));
    EXPECT_EQ(fromNull->classID(), vqCharClass);
    EXPECT_EQ(vqGetNumberOfElements(fromNull), 0u);
    EXPECT_EQ(vqGetM(fromNull), 1u) << "made from \"\"";
    const char* name = "Name";
    EXPECT_EQ(vqArrayToStdString(pointerValue<const vqArray_tag*>(string.to(COSValue(name)))), "Name");
}

// A string that cannot be had is an error, never the null string: that would read as "".
TEST(ScalarConversionTest, StringOutOfMemoryRaisesAndLeavesNothing)
{
    const StringMC string;
    vqArray_tag* array = vqCreateString("Position");
    const long blocks = utsim::liveBlocks();
    const long arrays = vqsim::liveArrays();
    expectError<COSOutOfMemoryException>(COSOutOfMemoryException::Key().getName(),
        "Out of memory.  Type 'help memory' for your options.", [&] {
            utsim::failAllocationAfter(1);
            string.from(of(array));
        });
    utsim::failAllocationAfter(0);
    EXPECT_EQ(utsim::liveBlocks(), blocks);
    EXPECT_EQ(vqsim::liveArrays(), arrays);
}

// Each allocation of every conversion road fails in turn: each raises out of memory and leaves
// no array and no block behind.
TEST(ScalarConversionTest, AllocationFailuresLeaveNothing)
{
    const ScalarConversion<std::int16_t, vqInt16Class> int16;
    const FloatingScalarConversion<float, vqSingleClass> single;
    const BooleanMC logical;
    const CharMC character;
    const StringMC string;
    const AnyMC any(COSNameID(), vqDoubleClass, false);
    const COSTypeConversion* scalars[] = { &int16, &single, &logical, &character };
    long arrays = 0;
    long blocks = 0;
    vqArray_tag* text = nullptr;
    testsupport::sweepAllocationFailures({ "conversions",
        [&] {
            text = vqCreateString("A");
            vqSetArrayScope(text, 0);
            arrays = vqsim::liveArrays();
            blocks = utsim::liveBlocks();
        },
        [&] {
            vq::TemporaryScope call;
            for (const COSTypeConversion* conversion : scalars)
                conversion->to(COSValue::fromWord(1));
            character.from(of(text));
            string.to(COSValue("text"));
            utFree(pointerValue<char*>(string.from(of(text))));
            vqDestroyArray(pointerValue<vqArray_tag*>(any.from(of(text))));
            vqDestroyArray(pointerValue<vqArray_tag*>(any.to(COSValue())));
        },
        [&](bool) {
            if (vqsim::liveArrays() != arrays)
                return std::to_string(vqsim::liveArrays() - arrays) + " arrays left";
            if (utsim::liveBlocks() != blocks)
                return std::to_string(utsim::liveBlocks() - blocks) + " blocks left";
            return std::string();
        } });
}

} // namespace
} // namespace tesk
