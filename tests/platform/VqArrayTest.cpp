#include <gtest/gtest.h>

#include "sim/vqsim.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ExpectError.h"
#include "ut/ut.h"
#include "vq/vq.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using testsupport::expectError;

namespace {

std::vector<std::size_t> dimsOf(const vqArray_tag* a)
{
    return { vqGetDims(a), vqGetDims(a) + vqGetNumberOfDimensions(a) };
}

std::vector<double> doublesOf(const vqArray_tag* a)
{
    const auto* d = static_cast<const double*>(vqGetData(a));
    return { d, d + vqGetNumberOfElements(a) };
}

} // namespace

TEST(VqArray, CreatorsGiveClassNameAndDimensions)
{
    const std::size_t dims3[] = { 2, 3, 4 };
    const std::size_t trailing[] = { 2, 3, 1, 1 };
    const char* fields[] = { "a", "b" };
    struct Case {
        const char* what;
        vqArray_tag* array;
        vqClassID id;
        const char* name;
        std::vector<std::size_t> dims;
        bool complex;
    } cases[] = {
        { "double", vqCreateDoubleMatrix(2, 3, vqReal), vqDoubleClass, "double", { 2, 3 }, false },
        { "complex int16", vqCreateNumericMatrix_730(1, 2, vqInt16Class, vqComplex), vqInt16Class, "int16",
            { 1, 2 }, true },
        { "empty char", vqCreateNumericMatrix_730(0, 0, vqCharClass, vqReal), vqCharClass, "char", { 0, 0 },
            false },
        { "logical 3-d", vqCreateLogicalArray(3, dims3), vqLogicalClass, "logical", { 2, 3, 4 }, false },
        { "logical trailing 1s", vqCreateLogicalArray(4, trailing), vqLogicalClass, "logical", { 2, 3 },
            false },
        { "logical no dims", vqCreateLogicalArray(0, nullptr), vqLogicalClass, "logical", { 1, 1 }, false },
        { "string", vqCreateString("abc"), vqCharClass, "char", { 1, 3 }, false },
        { "null string", vqCreateString(nullptr), vqCharClass, "char", { 1, 0 }, false },
        { "cell", vqCreateCellMatrix(0, 3), vqCellClass, "cell", { 0, 3 }, false },
        { "struct", vqCreateStructMatrix(2, 1, 2, fields), vqStructClass, "struct", { 2, 1 }, false },
        { "handle", vqsim::makeCallbackHandle([](int, vqArray_tag**, int, vqArray_tag**) {}), vqFunctionClass,
            "function_handle", { 1, 1 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.array->classID(), c.id);
        EXPECT_STREQ(vqGetClassName(c.array), c.name);
        EXPECT_TRUE(vqIsA(c.array, c.name));
        EXPECT_FALSE(vqIsA(c.array, "numeric"));
        EXPECT_EQ(dimsOf(c.array), c.dims);
        EXPECT_EQ(c.array->isComplex(), c.complex);
        EXPECT_EQ(vqGetImagData(static_cast<const vqArray_tag*>(c.array)) != nullptr, c.complex);
        std::size_t n = 1;
        for (std::size_t d : c.dims)
            n *= d;
        EXPECT_EQ(vqGetNumberOfElements(c.array), n);
        EXPECT_EQ(vqIsEmpty(c.array), n == 0);
        EXPECT_EQ(vqIsScalar(c.array), n == 1);
    }
    EXPECT_EQ(vqGetM(cases[3].array), 2u);
    EXPECT_EQ(vqGetN(cases[3].array), 12u);
    EXPECT_EQ(vqArrayToStdString(cases[6].array), "abc");
}

TEST(VqArray, NewDataIsZeroOrEmpty)
{
    const std::size_t dims[] = { 2, 2 };
    const bool* logicals = vqGetLogicals(static_cast<const vqArray_tag*>(vqCreateLogicalArray(2, dims)));
    EXPECT_EQ(std::vector<bool>(logicals, logicals + 4), std::vector<bool>(4, false));
    EXPECT_EQ(doublesOf(vqCreateDoubleMatrix(1, 3, vqReal)), std::vector<double>(3, 0.0));
    const vqArray_tag* cell = vqCreateCellMatrix(1, 2);
    EXPECT_EQ(vqGetCell(cell, 1), nullptr);

    // A scalar made where a freed one held a value (its memory is kept for reuse).
    for (vqClassID id : { vqDoubleClass, vqInt64Class, vqLogicalClass, vqCharClass }) {
        SCOPED_TRACE(id);
        vqArray_tag* used = vqCreateDoubleMatrix(1, 1, vqComplex);
        *static_cast<double*>(vqGetData(used)) = -1;
        *static_cast<double*>(vqGetImagData(used)) = -1;
        vqDestroyArray(used);
        vqDestroyArray(vqsim::dbl(-1));
        const vqArray_tag* fresh = vqCreateNumericMatrix_730(1, 1, id, vqReal);
        EXPECT_EQ(vqGetScalar(fresh), 0.0);
        EXPECT_EQ(dimsOf(fresh), (std::vector<std::size_t> { 1, 1 }));
        EXPECT_FALSE(fresh->isComplex());
        EXPECT_EQ(fresh->classID(), id);
    }
}

// Empty values of a type are made by class identifier alone, so every class answers: an array
// where the class has zero data or empty cells, null where it has no such array.
TEST(VqArray, NumericMatrixCreatorAnswersEveryClass)
{
    const std::vector<std::size_t> size = { 2, 3 };
    for (vqClassID id = -1; id <= vqObjectClass + 1; ++id) {
        SCOPED_TRACE(id);
        vqArray_tag* array = vqCreateNumericMatrix_730(2, 3, id, vqReal);
        const bool zeroFilled
            = id == vqLogicalClass || id == vqCharClass || (id >= vqDoubleClass && id <= vqUint64Class);
        if (!zeroFilled && id != vqCellClass) {
            EXPECT_EQ(array, nullptr);
            continue;
        }
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->classID(), id);
        EXPECT_EQ(dimsOf(array), size);
        EXPECT_EQ(vqGetScalar(array), 0.0);
        if (id == vqCellClass) {
            for (std::size_t i = 0; i < 6; ++i)
                EXPECT_EQ(vqGetCell(static_cast<const vqArray_tag*>(array), i), nullptr) << i;
        } else {
            std::size_t bytes = 0;
            ASSERT_TRUE(vqGetNumberOfBytes(array, &bytes));
            const auto* data
                = static_cast<const unsigned char*>(vqGetData(static_cast<const vqArray_tag*>(array)));
            EXPECT_EQ(std::count(data, data + bytes, 0), static_cast<long>(bytes));
        }
        vqDestroyArray(array);
    }
}

TEST(VqArray, ScalarReadsTheFirstElementAsADouble)
{
    struct Case {
        vqClassID id;
        std::vector<unsigned char> bytes;
        double value;
    };
    const auto bytesOf = [](auto v) {
        std::vector<unsigned char> b(sizeof v);
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    };
    const Case cases[] = {
        { vqLogicalClass, bytesOf(true), 1.0 },
        { vqCharClass, bytesOf(char16_t(u'A')), 65.0 },
        { vqDoubleClass, bytesOf(-2.5), -2.5 },
        { vqSingleClass, bytesOf(0.5f), 0.5 },
        { vqInt8Class, bytesOf(std::int8_t(-128)), -128.0 },
        { vqUint16Class, bytesOf(std::uint16_t(65535)), 65535.0 },
        { vqInt64Class, bytesOf(std::int64_t(-(std::int64_t(1) << 60))), -std::ldexp(1.0, 60) },
        { vqUint64Class, bytesOf(~std::uint64_t(0)), std::ldexp(1.0, 64) },
    };
    for (const Case& c : cases) {
        vqArray_tag* array = vqCreateNumericMatrix_730(1, 2, c.id, vqReal);
        std::memcpy(vqGetData(array), c.bytes.data(), c.bytes.size());
        EXPECT_EQ(vqGetScalar(array), c.value) << c.id;
        vqDestroyArray(array);
    }
    EXPECT_EQ(vqGetScalar(nullptr), 0.0);
    EXPECT_EQ(vqGetScalar(vqCreateCellMatrix(1, 1)), 0.0);
    // Reshaped to no elements, a double keeps its storage but has no first element.
    vqArray_tag* emptied = vqsim::dbl(3);
    const std::size_t none[] = { 1, 0 };
    vqSetDimensions(emptied, none, 2);
    EXPECT_EQ(vqGetScalar(emptied), 0.0);
    EXPECT_TRUE(vqIsNaN(std::nan("")));
    EXPECT_FALSE(vqIsNaN(INFINITY));
}

TEST(VqArray, CStringFromCharArrayComesFromTheAllocator)
{
    const long live = utsim::liveBlocks();
    char* text = vqCreateCStrFromArray(vqCreateString("abc"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(utsim::liveBlocks(), live + 1) << "from utMalloc, for utFree";
    utFree(text);
    char* empty = vqCreateCStrFromArray(vqCreateNumericMatrix_730(0, 0, vqCharClass, vqReal));
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    utFree(empty);

    static int calls = 0;
    const auto counted = [](std::size_t size) -> void* {
        ++calls;
        return utMalloc(size);
    };
    char* other = vqCreateCStrFromArray(vqCreateString("xy"), counted);
    EXPECT_EQ(calls, 1);
    EXPECT_STREQ(other, "xy");
    utFree(other);

    EXPECT_EQ(vqCreateCStrFromArray(nullptr), nullptr);
    EXPECT_EQ(vqCreateCStrFromArray(vqCreateDoubleMatrix(1, 1, vqReal)), nullptr);
    const vqArray_tag* abc = vqCreateString("abc");
    utsim::failAllocationAfter(1);
    EXPECT_EQ(vqCreateCStrFromArray(abc), nullptr);
    utsim::failAllocationAfter(0);
    EXPECT_EQ(utsim::liveBlocks(), live);
}

TEST(VqArray, RefusedCreations)
{
    const char* dup[] = { "a", "a" };
    const char* empty[] = { "" };
    expectError<vq::ArrayException>(vq::kErrInvalidField, "The field name 'a' appears twice.",
        [&] { vqCreateStructMatrix(1, 1, 2, dup); });
    expectError<vq::ArrayException>(
        vq::kErrInvalidField, "A field name is empty.", [&] { vqCreateStructMatrix(1, 1, 1, empty); });
    expectError<vq::ArrayException>(vq::kErrInvalidArgument, "The field names are missing.",
        [] { vqCreateStructMatrix(1, 1, 1, nullptr); });
    expectError<vq::ArrayException>(vq::kErrInvalidArgument, "A char array cannot be complex.",
        [] { vqCreateNumericMatrix_730(1, 1, vqCharClass, vqComplex); });
    expectError<vq::ArrayException>(vq::kErrInvalidArgument, "A cell array cannot be complex.",
        [] { vqCreateNumericMatrix_730(1, 1, vqCellClass, vqComplex); });
    expectError<vq::ArrayException>(vq::kErrOutOfMemory, "The array is too large.",
        [] { vqCreateDoubleMatrix(SIZE_MAX / 2, 4, vqReal); });
}

// Each mutation runs on the source after a shared copy was made; the copy must not see it.
TEST(VqArray, SharedCopyIsUnaffectedByAChangeToItsSource)
{
    struct Case {
        const char* what;
        std::function<vqArray_tag*()> make;
        std::function<void(vqArray_tag*)> change;
        std::function<std::string(const vqArray_tag*)> view;
    };
    const auto numbers = [](const vqArray_tag* a) {
        std::string s = std::to_string(vqGetNumberOfElements(a)) + ":";
        for (double d : doublesOf(a))
            s += std::to_string(d) + ",";
        if (const void* im = vqGetImagData(a))
            s += "i" + std::to_string(*static_cast<const double*>(im));
        return s;
    };
    const auto cellView = [](const vqArray_tag* a) {
        const vqArray_tag* e = vqGetCell(a, 0);
        return e ? std::to_string(doublesOf(e).at(0)) : std::string("null");
    };
    const Case cases[] = {
        { "write real data",
            [] {
                return vqsim::row({ 1, 2 });
            },
            [](vqArray_tag* a) { static_cast<double*>(vqGetData(a))[0] = 9; }, numbers },
        { "write imaginary data", [] { return vqCreateDoubleMatrix(1, 1, vqComplex); },
            [](vqArray_tag* a) { static_cast<double*>(vqGetImagData(a))[0] = 5; }, numbers },
        { "write logicals",
            [] {
                const std::size_t d[] = { 1, 2 };
                return vqCreateLogicalArray(2, d);
            },
            [](vqArray_tag* a) { vqGetLogicals(a)[1] = true; },
            [](const vqArray_tag* a) { return std::to_string(vqGetLogicals(a)[1]); } },
        { "grow dimensions",
            [] {
                return vqsim::row({ 1, 2 });
            },
            [](vqArray_tag* a) {
                const std::size_t d[] = { 1, 4 };
                vqSetDimensions(a, d, 2);
                static_cast<double*>(vqGetData(a))[3] = 7;
            },
            numbers },
        { "replace data",
            [] {
                return vqsim::row({ 1, 2 });
            },
            [](vqArray_tag* a) {
                auto* block = static_cast<double*>(vqCallocEx(2, sizeof(double)));
                block[0] = 4;
                vqSetData(a, block);
            },
            numbers },
        { "set a cell",
            [] {
                vqArray_tag* c = vqCreateCellMatrix(1, 1);
                vqSetCell(c, 0, vqsim::dbl(1));
                return c;
            },
            [](vqArray_tag* a) { vqSetCell(a, 0, vqsim::dbl(2)); }, cellView },
        { "write inside a cell element",
            [] {
                vqArray_tag* c = vqCreateCellMatrix(1, 1);
                vqSetCell(c, 0, vqsim::dbl(1));
                return c;
            },
            [](vqArray_tag* a) { static_cast<double*>(vqGetData(vqGetCell(a, 0)))[0] = 3; }, cellView },
        { "set a struct field",
            [] {
                const char* f[] = { "x" };
                vqArray_tag* s = vqCreateStructMatrix(1, 1, 1, f);
                vqSetFieldByNumber_730(s, 0, 0, vqsim::dbl(1));
                return s;
            },
            [](vqArray_tag* a) { vqSetFieldByNumber_730(a, 0, 0, nullptr); },
            [](const vqArray_tag* a) {
                const vqArray_tag* v = vqGetFieldByNumber(a, 0, 0);
                return v ? std::to_string(doublesOf(v).at(0)) : std::string("null");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both directions: the source changes under the copy, and the copy under the source.
        for (bool changeSource : { true, false }) {
            vqArray_tag* source = c.make();
            vqArray_tag* copy = vqCreateSharedDataCopy(source);
            EXPECT_TRUE(vqIsShared(source));
            const std::string before = c.view(source);
            c.change(changeSource ? source : copy);
            EXPECT_EQ(c.view(changeSource ? copy : source), before);
            EXPECT_NE(c.view(changeSource ? source : copy), before);
            EXPECT_FALSE(vqIsShared(source));
        }
    }
}

// A small array is made in one piece with its data; shared data must outlive the header it was
// made with, whichever of the sharers goes first or writes first.
TEST(VqArray, SharedDataOutlivesTheHeaderItWasMadeWith)
{
    const auto scalar = [] { return vqsim::dbl(4); };
    const auto complexScalar = [] {
        vqArray_tag* a = vqCreateDoubleMatrix(1, 1, vqComplex);
        *static_cast<double*>(vqGetData(a)) = 4;
        *static_cast<double*>(vqGetImagData(a)) = 5;
        return a;
    };
    const auto large = [] {
        vqArray_tag* a = vqCreateDoubleMatrix(1, 40, vqReal);
        static_cast<double*>(vqGetData(a))[0] = 4;
        return a;
    };
    const long live = vqsim::liveArrays();
    for (const auto& make : { std::function<vqArray_tag*()>(scalar),
             std::function<vqArray_tag*()>(complexScalar), std::function<vqArray_tag*()>(large) }) {
        // Who writes before the source goes: nobody, the source, the copy.
        for (int writer = 0; writer < 3; ++writer) {
            for (bool sourceGoesFirst : { true, false }) {
                SCOPED_TRACE(std::to_string(writer) + (sourceGoesFirst ? " source first" : " copy first"));
                vqArray_tag* source = make();
                vqArray_tag* copy = vqCreateSharedDataCopy(source);
                if (writer == 1)
                    static_cast<double*>(vqGetData(source))[0] = 6;
                if (writer == 2)
                    static_cast<double*>(vqGetData(copy))[0] = 7;
                vqDestroyArray(sourceGoesFirst ? source : copy);
                const vqArray_tag* kept = sourceGoesFirst ? copy : source;
                // The writer has data of its own; the other keeps the first value.
                double expected = 4;
                if (writer == 1 && !sourceGoesFirst)
                    expected = 6;
                if (writer == 2 && sourceGoesFirst)
                    expected = 7;
                EXPECT_EQ(*static_cast<const double*>(vqGetData(kept)), expected);
                if (kept->isComplex()) {
                    EXPECT_EQ(*static_cast<const double*>(vqGetImagData(kept)), 5);
                }
                vqDestroyArray(const_cast<vqArray_tag*>(kept));
                EXPECT_EQ(vqsim::liveArrays(), live);
            }
        }
    }

    vqDestroyArray(vqsim::dbl(0));
    long allocations = 0;
    vqArray_tag* one = nullptr;
    {
        const testsupport::AllocationCounter counter;
        one = vqCreateDoubleMatrix(1, 1, vqReal);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 1) << "a scalar and its data in one allocation";
    vqDestroyArray(one);
}

// More dimensions than a header keeps in itself, through creation, reshapes and copies.
TEST(VqArray, ManyDimensionsAndManyLiveArrays)
{
    const std::size_t six[] = { 2, 1, 2, 1, 1, 3 };
    vqArray_tag* a = vqCreateLogicalArray(6, six);
    EXPECT_EQ(dimsOf(a), (std::vector<std::size_t>(six, six + 6)));
    vqGetLogicals(a)[11] = true;
    vqArray_tag* copy = vqCreateSharedDataCopy(a);
    const std::size_t flat[] = { 12 };
    vqSetDimensions(a, flat, 1);
    EXPECT_EQ(dimsOf(a), (std::vector<std::size_t> { 12, 1 }));
    EXPECT_EQ(dimsOf(copy), (std::vector<std::size_t>(six, six + 6)));
    const std::size_t seven[] = { 2, 1, 2, 1, 1, 3, 2 };
    vqResizeArray(copy, 7, seven);
    EXPECT_EQ(dimsOf(copy), (std::vector<std::size_t>(seven, seven + 7)));
    EXPECT_TRUE(vqGetLogicals(copy)[11]) << "kept at its subscripts";
    EXPECT_EQ(std::count(vqGetLogicals(copy), vqGetLogicals(copy) + 24, true), 1);
    vqDestroyArray(a);
    vqDestroyArray(copy);

    // Enough live arrays that the live table grows; each stays known until it goes.
    const long live = vqsim::liveArrays();
    std::vector<vqArray_tag*> arrays;
    for (int i = 0; i < 500; ++i)
        arrays.push_back(vqsim::dbl(i));
    for (std::size_t i = 0; i < arrays.size(); i += 2)
        vqDestroyArray(arrays[i]);
    for (std::size_t i = 1; i < arrays.size(); i += 2) {
        EXPECT_EQ(vqGetScalar(arrays[i]), static_cast<double>(i));
        vqDestroyArray(arrays[i]);
    }
    EXPECT_EQ(vqsim::liveArrays(), live);
    expectError<vq::ArrayException>(vq::kErrInvalidArray, "The array to destroy is not a live array.",
        [&] { vqDestroyArray(arrays[0]); });
}

// The header a caller's variable holds takes new contents where it is.
TEST(VqArray, MovingACopyOntoAHeaderKeepsItsAddressAndScopeAndTheSource)
{
    vqArray_tag* source = vqsim::row({ 1, 2, 3 });
    vqArray_tag* target = vqCreateString("old contents");
    vqSetArrayScope(target, 0);
    const long live = vqsim::liveArrays();

    vqMoveCopyOntoHeader(target, source);
    EXPECT_EQ(vqsim::liveArrays(), live);
    EXPECT_EQ(target->classID(), vqDoubleClass);
    EXPECT_EQ(target->scope(), 0);
    EXPECT_EQ(dimsOf(target), (std::vector<std::size_t> { 1, 3 }));
    EXPECT_EQ(doublesOf(target), (std::vector<double> { 1, 2, 3 }));
    EXPECT_TRUE(vqIsShared(target));

    // A write through either header leaves the other alone.
    static_cast<double*>(vqGetData(vqUnshareEx(target)))[0] = 9;
    EXPECT_EQ(doublesOf(source), (std::vector<double> { 1, 2, 3 }));
    vqMoveCopyOntoHeader(target, target);
    EXPECT_EQ(doublesOf(target), (std::vector<double> { 9, 2, 3 }));
    vqDestroyArray(target);
    vqDestroyArray(source);
    expectError<vq::ArrayException>(
        vq::kErrNullArray, "An array argument is null.", [] { vqMoveCopyOntoHeader(nullptr, nullptr); });
}

TEST(VqArray, ReadingThroughConstAccessDoesNotUnshare)
{
    vqArray_tag* source = vqsim::row({ 1, 2 });
    vqArray_tag* copy = vqCreateSharedDataCopy(source);
    const vqArray_tag* reader = copy;
    EXPECT_EQ(vqGetData(reader), vqGetData(static_cast<const vqArray_tag*>(source)));
    EXPECT_TRUE(vqIsShared(copy));
    EXPECT_EQ(vqUnshareEx(copy), copy);
    EXPECT_FALSE(vqIsShared(copy));
    EXPECT_NE(vqGetData(reader), vqGetData(static_cast<const vqArray_tag*>(source)));
    EXPECT_EQ(doublesOf(copy), (std::vector<double> { 1, 2 }));
}

TEST(VqArray, SetDimensionsPadsGrowsZeroedAndKeepsHiddenElements)
{
    vqArray_tag* a = vqsim::row({ 1, 2, 3 });
    const std::size_t one[] = { 3 };
    vqSetDimensions(a, one, 1);
    EXPECT_EQ(dimsOf(a), (std::vector<std::size_t> { 3, 1 }));
    const std::size_t grow[] = { 1, 5, 1 };
    vqSetDimensions(a, grow, 3);
    EXPECT_EQ(dimsOf(a), (std::vector<std::size_t> { 1, 5 }));
    EXPECT_EQ(doublesOf(a), (std::vector<double> { 1, 2, 3, 0, 0 }));
    const std::size_t none[] = { 0, 3 };
    vqSetDimensions(a, none, 2);
    EXPECT_TRUE(vqIsEmpty(a));
    const std::size_t huge[] = { SIZE_MAX, 2 };
    expectError<vq::ArrayException>(
        vq::kErrOutOfMemory, "The array is too large.", [&] { vqSetDimensions(a, huge, 2); });
    EXPECT_EQ(dimsOf(a), (std::vector<std::size_t> { 0, 3 }));
}

TEST(VqArray, ResizeKeepsElementsAtTheirSubscripts)
{
    vqArray_tag* a = vqsim::row({ 1, 2, 3, 4, 5, 6 });
    const std::size_t twoByThree[] = { 2, 3 };
    vqSetDimensions(a, twoByThree, 2); // [1 3 5; 2 4 6]
    vqArray_tag* before = vqCreateSharedDataCopy(a);
    struct Step {
        std::vector<std::size_t> dims;
        std::vector<std::size_t> shape;
        std::vector<double> values; // column-major
    } steps[] = {
        { { 3, 2 }, { 3, 2 }, { 1, 2, 0, 3, 4, 0 } },
        { { 3, 2, 2 }, { 3, 2, 2 }, { 1, 2, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0 } },
        { { 1, 2 }, { 1, 2 }, { 1, 3 } },
        { { 1 }, { 1, 1 }, { 1 } },
        { { 0, 4 }, { 0, 4 }, {} },
    };
    for (const Step& step : steps) {
        vqResizeArray(a, step.dims.size(), step.dims.data());
        EXPECT_EQ(dimsOf(a), step.shape);
        EXPECT_EQ(doublesOf(a), step.values);
    }
    EXPECT_EQ(doublesOf(before), (std::vector<double> { 1, 2, 3, 4, 5, 6 }));

    // Imaginary parts move with their elements; dropped ones do not come back.
    vqArray_tag* z = vqCreateDoubleMatrix(2, 2, vqComplex);
    static_cast<double*>(vqGetImagData(z))[2] = 5; // element (1, 2)
    auto imag = [&] {
        const auto* d = static_cast<const double*>(vqGetImagData(static_cast<const vqArray_tag*>(z)));
        return std::vector<double>(d, d + vqGetNumberOfElements(z));
    };
    const std::size_t taller[] = { 3, 2 };
    vqResizeArray(z, 2, taller);
    EXPECT_EQ(imag(), (std::vector<double> { 0, 0, 0, 5, 0, 0 }));
    const std::size_t oneColumn[] = { 3, 1 };
    vqResizeArray(z, 2, oneColumn);
    vqResizeArray(z, 2, taller);
    EXPECT_EQ(imag(), (std::vector<double> { 0, 0, 0, 0, 0, 0 }));
    const std::size_t huge[] = { SIZE_MAX, 2 };
    expectError<vq::ArrayException>(
        vq::kErrOutOfMemory, "The array is too large.", [&] { vqResizeArray(z, 2, huge); });
    EXPECT_EQ(dimsOf(z), (std::vector<std::size_t> { 3, 2 }));
    expectError<vq::ArrayException>(
        vq::kErrInvalidArgument, "The dimensions are missing.", [&] { vqResizeArray(z, 2, nullptr); });
}

TEST(VqArray, ResizingACellDestroysTheValuesItDrops)
{
    const long live = vqsim::liveArrays();
    vqArray_tag* cell = vqCreateCellMatrix(2, 2);
    for (std::size_t i = 0; i < 4; ++i)
        vqSetCell(cell, i, vqsim::dbl(static_cast<double>(i)));
    const std::size_t firstRow[] = { 1, 3 };
    vqResizeArray(cell, 2, firstRow);
    EXPECT_EQ(vqsim::liveArrays(), live + 3);
    EXPECT_EQ(doublesOf(vqGetCell(cell, 0)), std::vector<double> { 0 });
    EXPECT_EQ(doublesOf(vqGetCell(cell, 1)), std::vector<double> { 2 });
    EXPECT_EQ(vqGetCell(cell, 2), nullptr);
    vqDestroyArray(cell);
    EXPECT_EQ(vqsim::liveArrays(), live);
}

TEST(VqArray, ContainersOwnTheirElements)
{
    const long live = vqsim::liveArrays();
    vqArray_tag* cell = nullptr;
    {
        vq::ArrayListScope scope;
        cell = vqCreateCellMatrix(1, 2);
        vqSetArrayScope(cell, 0);
        vqSetCell(cell, 0, vqsim::dbl(1)); // a temporary: the cell takes it off the list
        vqSetCell(cell, 1, vqCreateString("x"));
    }
    EXPECT_EQ(vqsim::liveArrays(), live + 3);
    vqSetCell(cell, 0, vqsim::dbl(2)); // the replaced value goes
    EXPECT_EQ(vqsim::liveArrays(), live + 3);
    EXPECT_EQ(doublesOf(vqGetCell(cell, 0)), std::vector<double> { 2 });

    vqArray_tag* inside = vqGetCell(cell, 1);
    expectError<vq::ArrayException>(vq::kErrContainedArray,
        "The array is held by a cell or struct and goes with its container.",
        [&] { vqDestroyArray(inside); });
    vqArray_tag* other = vqCreateCellMatrix(1, 1);
    expectError<vq::ArrayException>(vq::kErrContainedArray, "The value is already held by a cell or struct.",
        [&] { vqSetCell(other, 0, inside); });
    expectError<vq::ArrayException>(
        vq::kErrInvalidArgument, "An array cannot hold itself.", [&] { vqSetCell(cell, 0, cell); });
    vqSetCell(other, 0, cell);
    vqArray_tag* nested = vqGetCell(other, 0);
    expectError<vq::ArrayException>(
        vq::kErrInvalidArgument, "An array cannot hold itself.", [&] { vqSetCell(nested, 0, other); });
    expectError<vq::ArrayException>(vq::kErrIndexOutOfRange,
        "Index 1 is out of range for an array of 1 elements.", [&] { vqSetCell(other, 1, vqsim::dbl(0)); });
    expectError<vq::ArrayException>(vq::kErrWrongClass, "vqSetCell needs an array of class cell, not double.",
        [&] { vqSetCell(vqsim::dbl(0), 0, nullptr); });

    vqDestroyArray(other);
    EXPECT_EQ(vqsim::liveArrays(), live + 2); // the two dbl(0) of the refused calls remain temporaries
}

TEST(VqArray, DeepCopySharesNothingAtAnyDepth)
{
    struct Tracker {
        int copies = 0;
        int destroys = 0;
    };
    static Tracker tracker;
    tracker = Tracker();
    const auto call = [](void*, int, vqArray_tag**, int, vqArray_tag**) {};
    const auto copy = [](void* p) { ++static_cast<Tracker*>(p)->copies; };
    const auto destroy = [](void* p) { ++static_cast<Tracker*>(p)->destroys; };
    const long live = vqsim::liveArrays();
    vq::ArrayListScope scope;
    // {[1 2], {handle}, struct with a field holding 3}
    vqArray_tag* original = vqCreateCellMatrix(1, 3);
    vqSetCell(original, 0, vqsim::row({ 1, 2 }));
    vqArray_tag* inner = vqCreateCellMatrix(1, 1);
    vqSetCell(inner, 0, vqCreateFunctionHandle(call, &tracker, copy, destroy));
    vqSetCell(original, 1, inner);
    const char* field = "f";
    vqArray_tag* record = vqCreateStructMatrix(1, 1, 1, &field);
    vqSetField(record, 0, "f", vqsim::dbl(3));
    vqSetCell(original, 2, record);

    vqArray_tag* deep = vqCreateDeepCopy(original);

    EXPECT_EQ(vqsim::liveArrays(), live + 12);
    const vqArray_tag* parts[] = { deep, vqGetCell(deep, 0), vqGetCell(deep, 1),
        vqGetCell(vqGetCell(deep, 1), 0), vqGetCell(deep, 2), vqGetFieldByNumber(vqGetCell(deep, 2), 0, 0) };
    for (const vqArray_tag* part : parts)
        EXPECT_FALSE(vqIsShared(part)) << vqGetClassName(part);
    EXPECT_EQ(tracker.copies, 1); // the handle value was duplicated, not shared
    EXPECT_NE(deep->scope(), 0) << "a temporary of the current context, as other creations";

    vqDestroyArray(original);
    EXPECT_EQ(tracker.destroys, 1);
    EXPECT_EQ(doublesOf(vqGetCell(deep, 0)), (std::vector<double> { 1, 2 }));
    EXPECT_EQ(vqGetScalar(vqGetFieldByNumber(vqGetCell(deep, 2), 0, 0)), 3.0);
    EXPECT_STREQ(vqGetClassName(vqGetCell(vqGetCell(deep, 1), 0)), "function_handle");
    vqDestroyArray(deep);
    EXPECT_EQ(tracker.destroys, 2);
    EXPECT_EQ(vqsim::liveArrays(), live);

    expectError<vq::ArrayException>(
        vq::kErrNullArray, "An array argument is null.", [] { vqCreateDeepCopy(nullptr); });
}

TEST(VqArray, StructFieldsByNameAndNumber)
{
    const char* fields[] = { "type", "subs" };
    vqArray_tag* s = vqCreateStructMatrix(1, 2, 2, fields);
    EXPECT_EQ(vqGetNumberOfFields(s), 2);
    EXPECT_EQ(vqGetFieldNumber(s, "subs"), 1);
    EXPECT_EQ(vqGetFieldNumber(s, "Subs"), -1);
    EXPECT_EQ(vqGetFieldNumber(s, nullptr), -1);
    EXPECT_STREQ(vqGetFieldNameByNumber(s, 0), "type");
    vqSetFieldByNumber_730(s, 1, 0, vqCreateString("()"));
    EXPECT_EQ(vqArrayToStdString(vqGetFieldByNumber(s, 1, 0)), "()");
    EXPECT_EQ(vqGetFieldByNumber(s, 0, 0), nullptr);
    expectError<vq::ArrayException>(vq::kErrInvalidField,
        "Field number 2 is out of range for a struct of 2 fields.", [&] { vqGetFieldByNumber(s, 0, 2); });
    expectError<vq::ArrayException>(vq::kErrIndexOutOfRange,
        "Index 2 is out of range for an array of 2 elements.",
        [&] { vqSetFieldByNumber_730(s, 2, 0, nullptr); });
}

TEST(VqArray, AddedFieldIsEmptyInEveryElementAndSetByName)
{
    const char* fields[] = { "a", "b" };
    vqArray_tag* s = vqCreateStructMatrix(1, 2, 2, fields);
    vqSetFieldByNumber_730(s, 0, 1, vqsim::dbl(1));
    vqSetFieldByNumber_730(s, 1, 0, vqsim::dbl(2));
    vqArray_tag* before = vqCreateSharedDataCopy(s);
    EXPECT_EQ(vqAddField(s, "c"), 2);
    EXPECT_EQ(vqAddField(s, "a"), 0); // a field it has already
    EXPECT_EQ(vqGetNumberOfFields(s), 3);
    EXPECT_EQ(vqGetNumberOfFields(before), 2);
    EXPECT_EQ(doublesOf(vqGetFieldByNumber(s, 0, 1)), std::vector<double> { 1 });
    EXPECT_EQ(doublesOf(vqGetFieldByNumber(s, 1, 0)), std::vector<double> { 2 });
    EXPECT_EQ(vqGetFieldByNumber(s, 0, 2), nullptr);
    EXPECT_EQ(vqGetFieldByNumber(s, 1, 2), nullptr);
    vqSetField(s, 1, "c", vqCreateString("x"));
    EXPECT_EQ(vqArrayToStdString(vqGetFieldByNumber(s, 1, 2)), "x");

    // The empty struct the struct conversion starts from.
    vqArray_tag* bare = vqCreateStructMatrix(1, 1, 0, nullptr);
    EXPECT_EQ(vqAddField(bare, "p"), 0);
    vqSetField(bare, 0, "p", vqsim::dbl(3));
    EXPECT_EQ(doublesOf(vqGetFieldByNumber(bare, 0, 0)), std::vector<double> { 3 });

    expectError<vq::ArrayException>(
        vq::kErrInvalidField, "A field name is empty.", [&] { vqAddField(s, ""); });
    expectError<vq::ArrayException>(
        vq::kErrInvalidField, "The struct has no field 'd'.", [&] { vqSetField(s, 0, "d", nullptr); });
    expectError<vq::ArrayException>(vq::kErrWrongClass,
        "vqAddField needs an array of class struct, not cell.",
        [&] { vqAddField(vqCreateCellMatrix(1, 1), "a"); });
}

TEST(VqArray, ShapeQueries)
{
    const std::size_t column3d[] = { 1, 1, 2 };
    struct Row {
        const char* label;
        const vqArray_tag* array;
        bool vector;
        bool realScalar;
    } rows[] = {
        { "null", nullptr, false, false },
        { "real scalar", vqsim::dbl(1), true, true },
        { "complex scalar", vqCreateDoubleMatrix(1, 1, vqComplex), true, false },
        { "logical scalar", vqCreateLogicalScalar(false), true, true },
        { "one char", vqCreateString("a"), true, true },
        { "row", vqsim::row({ 1, 2, 3 }), true, false },
        { "column", vqCreateCellMatrix(3, 1), true, false },
        { "1-by-0", vqCreateString(""), true, false },
        { "0-by-0", vqCreateDoubleMatrix(0, 0, vqReal), false, false },
        { "2-by-2", vqCreateDoubleMatrix(2, 2, vqReal), false, false },
        { "1-by-1-by-2", vqCreateLogicalArray(3, column3d), false, false },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(vqIsVector(row.array), row.vector) << row.label;
        EXPECT_EQ(vqIsRealScalar(row.array), row.realScalar) << row.label;
    }
    const vqArray_tag* yes = vqCreateLogicalScalar(true);
    EXPECT_EQ(vqGetClassName(yes), std::string("logical"));
    EXPECT_TRUE(vqGetLogicals(yes)[0]);
}

TEST(VqArray, GetStringCutsToTheBufferAndAlwaysEndsIt)
{
    const vqArray_tag* text = vqCreateString("abcd");
    struct Row {
        const char* label;
        const vqArray_tag* array;
        std::size_t capacity;
        int result;
        const char* buffer;
    } rows[] = {
        { "room to spare", text, 8, 0, "abcd" },
        { "just fits", text, 5, 0, "abcd" },
        { "cut", text, 4, 1, "abc" },
        { "room for the end only", text, 1, 1, "" },
        { "empty text", vqCreateString(""), 1, 0, "" },
        { "not text", vqsim::dbl(1), 8, 1, "" },
        { "null", nullptr, 8, 1, "" },
    };
    for (const Row& row : rows) {
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(vqGetString_730(row.array, buffer, row.capacity), row.result) << row.label;
        EXPECT_STREQ(buffer, row.buffer) << row.label;
        for (std::size_t i = row.capacity; i < sizeof buffer; ++i)
            EXPECT_EQ(buffer[i], 'x') << row.label << ": written past the capacity";
    }
    char untouched = 'x';
    EXPECT_EQ(vqGetString_730(text, &untouched, 0), 1);
    EXPECT_EQ(untouched, 'x');
    EXPECT_EQ(vqGetString_730(text, nullptr, 8), 1);
}

TEST(VqArray, SetDataTakesOnlyStorageFromTheArrayLibrary)
{
    const long blocks = utsim::liveBlocks();
    vqArray_tag* a = vqCreateDoubleMatrix(1, 2, vqReal);
    {
        vq::AllocListScope scope;
        auto* block = static_cast<double*>(vqCallocEx(2, sizeof(double)));
        block[1] = 8;
        vqSetData(a, block);
        void* small = vqCallocEx(1, sizeof(double));
        expectError<vq::ArrayException>(
            vq::kErrInvalidData, "The data is smaller than the array.", [&] { vqSetData(a, small); });
        expectError<vq::ArrayException>(vq::kErrInvalidData,
            "The data was not made by vqCallocEx or has an owner already.",
            [&] { vqSetData(a, block); }); // owned by a now
        double local[2] = {};
        expectError<vq::ArrayException>(vq::kErrInvalidData,
            "The data was not made by vqCallocEx or has an owner already.", [&] { vqSetData(a, local); });
    }
    // The block a took survives the context; the refused one was freed with it.
    EXPECT_EQ(utsim::liveBlocks(), blocks + 1);
    EXPECT_EQ(doublesOf(a), (std::vector<double> { 0, 8 }));
    vqDestroyArray(a);
    EXPECT_EQ(utsim::liveBlocks(), blocks);

    vqArray_tag* cell = vqCreateCellMatrix(1, 1);
    auto** slots = static_cast<vqArray_tag**>(vqCallocEx(2, sizeof(vqArray_tag*)));
    slots[0] = vqsim::dbl(3);
    vqSetData(cell, slots);
    const std::size_t two[] = { 1, 2 };
    vqSetDimensions(cell, two, 2);
    EXPECT_EQ(doublesOf(vqGetCell(cell, 0)), std::vector<double> { 3 });
    EXPECT_EQ(vqGetCell(cell, 1), nullptr);
    expectError<vq::ArrayException>(vq::kErrWrongClass,
        "An array of class function_handle takes no element data.",
        [] { vqSetData(vqsim::makeCallbackHandle({}), nullptr); });
}

TEST(VqArray, NullArraysAreRefusedExceptByCountingQueries)
{
    EXPECT_EQ(vqGetNumberOfElements(nullptr), 0u);
    EXPECT_TRUE(vqIsEmpty(nullptr));
    EXPECT_FALSE(vqIsScalar(nullptr));
    EXPECT_FALSE(vqIsA(nullptr, "double"));
    EXPECT_FALSE(vqIsHeterogeneousArray(nullptr));
    vqDestroyArray(nullptr);
    const std::function<void()> refused[] = {
        [] { vqGetDims(nullptr); },
        [] { vqGetClassName(nullptr); },
        [] { vqCreateSharedDataCopy(nullptr); },
        [] { vqUnshareEx(nullptr); },
        [] { vqGetData(static_cast<vqArray_tag*>(nullptr)); },
        [] { vqSetArrayScope(nullptr, 0); },
        [] { vqSetDimensions(nullptr, nullptr, 0); },
        [] { vqResizeArray(nullptr, 0, nullptr); },
        [] { vqSetHeterogeneous(nullptr, true); },
    };
    for (const auto& fn : refused)
        expectError<vq::ArrayException>(vq::kErrNullArray, "An array argument is null.", fn);
    // An address that is no live array is refused without being read.
    alignas(8) static char notAnArray[64];
    expectError<vq::ArrayException>(vq::kErrInvalidArray, "The array to destroy is not a live array.",
        [] { vqDestroyArray(reinterpret_cast<vqArray_tag*>(notAnArray)); });
}

TEST(VqArray, HeterogeneousFlagTravelsWithSharedCopies)
{
    vqArray_tag* a = vqCreateCellMatrix(1, 1);
    vqSetHeterogeneous(a, true);
    EXPECT_TRUE(vqIsHeterogeneousArray(vqCreateSharedDataCopy(a)));
    vqSetHeterogeneous(a, false);
    EXPECT_FALSE(vqIsHeterogeneousArray(a));
}

TEST(VqSizeArguments, ParseDimensionsAndCount)
{
    const auto typed = [](vqClassID id, std::vector<double> values) {
        vqArray_tag* a = vqCreateNumericMatrix_730(1, values.size(), id, vqReal);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (id == vqInt8Class)
                static_cast<std::int8_t*>(vqGetData(a))[i] = static_cast<std::int8_t>(values[i]);
            else
                static_cast<double*>(vqGetData(a))[i] = values[i];
        }
        return a;
    };
    const auto column = [](std::initializer_list<double> values) {
        vqArray_tag* a = vqsim::row(values);
        const std::size_t d[] = { values.size(), 1 };
        vqSetDimensions(a, d, 2);
        return a;
    };
    struct Case {
        const char* what;
        std::vector<vqArray_tag*> inputs;
        std::vector<std::size_t> dims;
        std::size_t count;
    } cases[] = {
        { "one scalar is square", { vqsim::dbl(3) }, { 3, 3 }, 9 },
        { "size vector", { vqsim::row({ 0, 3 }) }, { 0, 3 }, 0 },
        { "column size vector", { column({ 4, 1, 2 }) }, { 4, 1, 2 }, 8 },
        { "no inputs", {}, { 1, 1 }, 1 },
        { "scalars", { vqsim::dbl(2), vqsim::dbl(3), vqsim::dbl(4) }, { 2, 3, 4 }, 24 },
        { "trailing ones dropped", { vqsim::row({ 2, 3, 1, 1 }) }, { 2, 3 }, 6 },
        { "negative counts as zero", { vqsim::dbl(-2), vqsim::dbl(5) }, { 0, 5 }, 0 },
        { "integer class", { typed(vqInt8Class, { 2, -1 }) }, { 2, 0 }, 0 },
        { "empty vector", { vqCreateDoubleMatrix(0, 0, vqReal) }, { 0, 0 }, 0 },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t dims[8];
        int nd = 8;
        const std::size_t count = vqGetDims(static_cast<int>(c.inputs.size()), c.inputs.data(), dims, &nd);
        EXPECT_EQ(std::vector<std::size_t>(dims, dims + nd), c.dims);
        EXPECT_EQ(count, c.count);
    }
}

TEST(VqSizeArguments, RefuseWhatIsNoSize)
{
    struct Case {
        const char* what;
        std::vector<vqArray_tag*> inputs;
        const char* id;
        const char* message;
    } cases[] = {
        { "fraction", { vqsim::dbl(1.5) }, vq::kErrInvalidSize, "Size arguments must be integers." },
        { "NaN", { vqsim::dbl(std::nan("")) }, vq::kErrInvalidSize, "Size arguments must not be NaN." },
        { "count overflows", { vqsim::dbl(1099511627776.0), vqsim::dbl(1099511627776.0) },
            vq::kErrOutOfMemory, "The array is too large." },
        { "too large", { vqsim::dbl(1e30) }, vq::kErrInvalidSize, "A size argument is too large." },
        { "matrix", { vqCreateDoubleMatrix(2, 2, vqReal) }, vq::kErrInvalidSize,
            "A size vector must be a vector." },
        { "vector among several", { vqsim::dbl(1), vqsim::row({ 1, 2 }) }, vq::kErrInvalidSize,
            "Size arguments must be scalars." },
        { "text", { vqCreateString("ab") }, vq::kErrInvalidSize, "Size arguments must be real numbers." },
        { "complex", { vqCreateDoubleMatrix(1, 1, vqComplex) }, vq::kErrInvalidSize,
            "Size arguments must be real numbers." },
        { "missing input", { nullptr }, vq::kErrNullArray, "An array argument is null." },
        { "buffer too small", { vqsim::row({ 1, 2, 3, 4 }) }, vq::kErrInvalidArgument,
            "The dimension buffer holds 3 sizes; 4 are needed." },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t dims[3] = { 7, 7, 7 };
        int nd = 3;
        expectError<vq::ArrayException>(c.id, c.message,
            [&] { vqGetDims(static_cast<int>(c.inputs.size()), c.inputs.data(), dims, &nd); });
        EXPECT_EQ(nd, 3);
        EXPECT_EQ(dims[0], 7u);
    }
}
