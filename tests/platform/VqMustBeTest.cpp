// Conversion of arrays between the classes that hold plain numbers.
#include <gtest/gtest.h>

#include "sim/vqsim.h"
#include "tests/support/ExpectError.h"
#include "vq/vq.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using testsupport::expectError;

namespace {

template <class T>
std::vector<T> valuesOf(const vqArray_tag* a)
{
    const auto* d = static_cast<const T*>(vqGetData(a));
    return std::vector<T>(d, d + vqGetNumberOfElements(a));
}

TEST(VqMustBe, AnArrayOfTheClassAlreadyIsItself)
{
    vq::ArrayListScope scope;
    vqArray_tag* a = vqsim::row({ 1, 2 });
    const long live = vqsim::liveArrays();
    EXPECT_EQ(vqMustBe(a, vqDoubleClass), a);
    EXPECT_EQ(vqsim::liveArrays(), live);
}

TEST(VqMustBe, IntegersRoundHalfAwayFromZeroAndSaturate)
{
    vq::ArrayListScope scope;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    vqArray_tag* source = vqsim::row({ 2.5, -2.5, 1.4, 300, -300, nan });
    const std::size_t dims[] = { 2, 3 };
    vqSetDimensions(source, dims, 2);

    vqArray_tag* y = vqMustBe(source, vqInt8Class);

    ASSERT_NE(y, source);
    EXPECT_STREQ(vqGetClassName(y), "int8");
    EXPECT_EQ(vqGetM(y), 2u);
    EXPECT_EQ(vqGetN(y), 3u);
    EXPECT_NE(y->scope(), 0) << "a temporary of the current context";
    EXPECT_EQ(valuesOf<std::int8_t>(y), (std::vector<std::int8_t> { 3, -3, 1, 127, -128, 0 }));
    EXPECT_EQ(valuesOf<double>(source)[0], 2.5) << "the source is left as it was";
    EXPECT_EQ(valuesOf<std::uint8_t>(vqMustBe(source, vqUint8Class)),
        (std::vector<std::uint8_t> { 3, 0, 1, 255, 0, 0 }));
}

TEST(VqMustBe, WideIntegersKeepEveryDigitAndOtherClassesConvert)
{
    vq::ArrayListScope scope;
    vqArray_tag* big = vqCreateNumericMatrix_730(1, 1, vqUint64Class, vqReal);
    static_cast<std::uint64_t*>(vqGetData(big))[0] = (std::uint64_t { 1 } << 62) + 1;
    EXPECT_EQ(valuesOf<std::int64_t>(vqMustBe(big, vqInt64Class))[0], (std::int64_t { 1 } << 62) + 1);

    vqArray_tag* logical = vqMustBe(vqsim::row({ 0, -0.5, 2 }), vqLogicalClass);
    EXPECT_EQ(valuesOf<bool>(logical), (std::vector<bool> { false, true, true }));
    EXPECT_EQ(
        valuesOf<double>(vqMustBe(vqCreateString("Az"), vqDoubleClass)), (std::vector<double> { 65, 122 }));
    EXPECT_EQ(
        valuesOf<std::int32_t>(vqMustBe(logical, vqInt32Class)), (std::vector<std::int32_t> { 0, 1, 1 }));

    vqArray_tag* complex = vqCreateDoubleMatrix(1, 1, vqComplex);
    static_cast<double*>(vqGetData(complex))[0] = 1.6;
    static_cast<double*>(vqGetImagData(complex))[0] = -2.2;
    vqArray_tag* integral = vqMustBe(complex, vqInt16Class);
    EXPECT_TRUE(integral->isComplex());
    EXPECT_EQ(
        static_cast<const std::int16_t*>(vqGetImagData(static_cast<const vqArray_tag*>(integral)))[0], -2);
}

TEST(VqMustBe, RefusedConversions)
{
    vq::ArrayListScope scope;
    const long live = vqsim::liveArrays();
    vqArray_tag* cell = vqCreateCellMatrix(1, 1);
    expectError<vq::ArrayException>(vq::kErrWrongClass, "Conversion to double from cell is not possible.",
        [&] { vqMustBe(cell, vqDoubleClass); });
    expectError<vq::ArrayException>(vq::kErrWrongClass, "Conversion to struct from double is not possible.",
        [&] { vqMustBe(vqsim::dbl(1), vqStructClass); });
    expectError<vq::ArrayException>(vq::kErrInvalidData, "NaN cannot be converted to logical.", [&] {
        vqMustBe(vqsim::row({ 1, std::nan("") }), vqLogicalClass);
    });
    expectError<vq::ArrayException>(vq::kErrInvalidData, "Complex values cannot be converted to char.",
        [&] { vqMustBe(vqCreateDoubleMatrix(1, 1, vqComplex), vqCharClass); });
    expectError<vq::ArrayException>(
        vq::kErrNullArray, "An array argument is null.", [] { vqMustBe(nullptr, vqDoubleClass); });
    // What the refused calls made beyond their sources is gone.
    EXPECT_EQ(vqsim::liveArrays(), live + 4);
}

} // namespace
