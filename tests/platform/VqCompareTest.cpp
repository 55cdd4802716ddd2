#include <gtest/gtest.h>

#include "sim/vqsim.h"
#include "vq/vq.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

vqArray_tag* withValue(vqClassID id, double value)
{
    vqArray_tag* a = vqCreateNumericMatrix_730(1, 1, id, vqReal);
    if (id == vqInt8Class)
        *static_cast<std::int8_t*>(vqGetData(a)) = static_cast<std::int8_t>(value);
    else
        *static_cast<double*>(vqGetData(a)) = value;
    return a;
}

vqArray_tag* cellOf(vqArray_tag* value)
{
    vqArray_tag* c = vqCreateCellMatrix(1, 2);
    vqSetCell(c, 0, value);
    return c;
}

vqArray_tag* structOf(const char* first, const char* second, double value)
{
    const char* names[] = { first, second };
    vqArray_tag* s = vqCreateStructMatrix(1, 1, 2, names);
    vqSetField(s, 0, "x", vqsim::dbl(value));
    return s;
}

struct EqualityCase {
    const char* what;
    std::function<vqArray_tag*()> a;
    std::function<vqArray_tag*()> b;
    bool nanDiffering; // the answer when NaNs differ
    bool nanEqual; // the answer when a NaN equals a NaN
};

class VqEquality : public testing::TestWithParam<EqualityCase> { };

TEST_P(VqEquality, AnswersByValueWithEitherNanRule)
{
    const EqualityCase& c = GetParam();
    vqArray_tag* a = c.a();
    vqArray_tag* b = c.b();
    EXPECT_EQ(vqAreMatricesEqualNanOptional(a, b, true), c.nanDiffering);
    EXPECT_EQ(vqAreMatricesEqualNanOptional(a, b, false), c.nanEqual);
    EXPECT_EQ(vqAreMatricesEqualNanOptional(b, a, true), c.nanDiffering) << "symmetric";
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Cases, VqEquality,
    testing::Values(EqualityCase { "same row",
                        [] {
                            return vqsim::row({ 1, 2 });
                        },
                        [] {
                            return vqsim::row({ 1, 2 });
                        },
                        true, true },
        EqualityCase { "other value",
            [] {
                return vqsim::row({ 1, 2 });
            },
            [] {
                return vqsim::row({ 1, 3 });
            },
            false, false },
        EqualityCase { "row and column",
            [] {
                return vqsim::row({ 1, 2 });
            },
            [] {
                vqArray_tag* a = vqsim::row({ 1, 2 });
                const std::size_t dims[] = { 2, 1 };
                vqSetDimensions(a, dims, 2);
                return a;
            },
            false, false },
        EqualityCase { "across classes", [] { return withValue(vqInt8Class, 3); },
            [] { return vqsim::dbl(3); }, true, true },
        EqualityCase { "NaN", [] { return vqsim::dbl(kNaN); }, [] { return vqsim::dbl(kNaN); }, false, true },
        EqualityCase { "null and 0-by-0", [] { return nullptr; },
            [] { return vqCreateDoubleMatrix(0, 0, vqReal); }, true, true },
        EqualityCase { "null and 1-by-0", [] { return nullptr; },
            [] { return vqCreateDoubleMatrix(1, 0, vqReal); }, false, false },
        EqualityCase { "complex part", [] { return vqsim::dbl(1); },
            [] {
                vqArray_tag* a = vqCreateDoubleMatrix(1, 1, vqComplex);
                *static_cast<double*>(vqGetData(a)) = 1;
                *static_cast<double*>(vqGetImagData(a)) = 2;
                return a;
            },
            false, false },
        EqualityCase { "cells", [] { return cellOf(vqsim::dbl(kNaN)); },
            [] { return cellOf(vqsim::dbl(kNaN)); }, false, true },
        EqualityCase { "cell and double", [] { return vqCreateCellMatrix(0, 0); },
            [] { return vqCreateDoubleMatrix(0, 0, vqReal); }, false, false },
        EqualityCase { "fields in another order", [] { return structOf("x", "y", 1); },
            [] { return structOf("y", "x", 1); }, true, true },
        EqualityCase { "other fields", [] { return structOf("x", "y", 1); },
            [] { return structOf("x", "z", 1); }, false, false },
        EqualityCase { "other field value", [] { return structOf("x", "y", 1); },
            [] { return structOf("x", "y", 2); }, false, false }),
    [](const testing::TestParamInfo<EqualityCase>& test) {
        std::string name = test.param.what;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(VqEqualityHandles, HandlesAreEqualWhenTheyReachTheSameTarget)
{
    vqArray_tag* h = vqsim::makeCallbackHandle([](int, vqArray_tag**, int, vqArray_tag**) {});
    vqArray_tag* copy = vqCreateSharedDataCopy(h);
    vqArray_tag* other = vqsim::makeCallbackHandle([](int, vqArray_tag**, int, vqArray_tag**) {});
    EXPECT_TRUE(vqAreMatricesEqualNanOptional(h, copy, true));
    EXPECT_FALSE(vqAreMatricesEqualNanOptional(h, other, true));
}

TEST(VqScalarInt, TruncatesAndAnswersZeroWithoutANumber)
{
    EXPECT_EQ(vqGetScalarInt(vqsim::dbl(-3.7)), -3);
    EXPECT_EQ(vqGetScalarInt(vqCreateLogicalScalar(true)), 1);
    EXPECT_EQ(vqGetScalarInt(nullptr), 0);
    EXPECT_EQ(vqGetScalarInt(vqCreateDoubleMatrix(0, 0, vqReal)), 0);
    EXPECT_EQ(vqGetScalarInt(vqsim::dbl(kNaN)), 0);
    EXPECT_EQ(vqGetScalarInt(vqsim::dbl(1e300)), 0) << "no integer to give";
}

} // namespace
