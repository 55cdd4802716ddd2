#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <vq/vq.h>

#include "objects/PropValuePair.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace {

using tesk::CountPVPairs;
using tesk::MultiPropValuePair;
using tesk::ParsePropValuePairs;
using tesk::PropValuePairList;
using tesk::SimplePropValuePair;

struct ExpectedPair {
    std::string name;
    bool multi;
    std::vector<const vqArray_tag*> values;
};

/// Arguments of one call and the pairs they should parse into. The arguments are destroyed
/// with the list; what they hold goes with them.
struct ArgList {
    std::vector<vqArray_tag*> args;
    std::vector<ExpectedPair> pairs;

    ArgList() = default;
    ArgList(const ArgList&) = delete;
    ArgList& operator=(const ArgList&) = delete;
    ~ArgList()
    {
        for (vqArray_tag* arg : args)
            vqDestroyArray(arg);
    }
    vqArray_tag* add(vqArray_tag* arg)
    {
        args.push_back(arg);
        return arg;
    }
    std::vector<const vqArray_tag*> view() const { return { args.begin(), args.end() }; }
};

vqArray_tag* number(double value)
{
    vqArray_tag* array = vqCreateDoubleMatrix(1, 1, vqReal);
    *static_cast<double*>(vqGetData(array)) = value;
    return array;
}

/// A cell of texts, 1-by-n; a null text leaves its slot a number.
vqArray_tag* names(const std::vector<const char*>& texts)
{
    vqArray_tag* cell = vqCreateCellMatrix(1, texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        vqSetCell(cell, i, texts[i] ? vqCreateString(texts[i]) : number(1));
    return cell;
}

/// An m-by-n cell of numbers; column-major slot i holds i.
vqArray_tag* values(std::size_t m, std::size_t n)
{
    vqArray_tag* cell = vqCreateCellMatrix(m, n);
    for (std::size_t i = 0; i < m * n; ++i)
        vqSetCell(cell, i, number(static_cast<double>(i)));
    return cell;
}

std::vector<const vqArray_tag*> slots(const vqArray_tag* cell, std::size_t first, std::size_t count)
{
    std::vector<const vqArray_tag*> out;
    for (std::size_t i = first; i < first + count; ++i)
        out.push_back(vqGetCell(cell, i));
    return out;
}

/// A struct array with fields X and Y, every field set to a number.
vqArray_tag* structXY(std::size_t elements)
{
    const char* fields[] = { "X", "Y" };
    vqArray_tag* s = vqCreateStructMatrix(1, elements, 2, fields);
    for (std::size_t e = 0; e < elements; ++e) {
        vqSetFieldByNumber_730(s, e, 0, number(1));
        vqSetFieldByNumber_730(s, e, 1, number(2));
    }
    return s;
}

struct ParseCase {
    const char* label;
    std::function<void(ArgList&)> build;
    int numObjects;
    bool checkRows;
    // Empty when the arguments parse.
    std::string errorId;
    std::string errorText;
};

const char* const kBad = "DOVRIK:class:BadParamValuePairs";
const char* const kBadText = "Invalid parameter/value pair arguments.";

class ParsePropValuePairsTest : public testing::TestWithParam<ParseCase> { };

TEST_P(ParsePropValuePairsTest, GivesThePairsInOrderOrTheError)
{
    const ParseCase& c = GetParam();
    ArgList list;
    c.build(list);
    std::vector<const vqArray_tag*> args = list.view();
    const int nargs = static_cast<int>(args.size());
    PropValuePairList pairs;
    const auto parse = [&] { ParsePropValuePairs(pairs, c.numObjects, nargs, args.data(), c.checkRows); };
    if (!c.errorId.empty()) {
        testsupport::expectError<vq::ArrayException>(c.errorId, c.errorText, parse);
        return;
    }
    parse();
    int covered = -1;
    EXPECT_EQ(CountPVPairs(nargs, args.data(), &covered), static_cast<int>(list.pairs.size()));
    EXPECT_EQ(covered, nargs);
    ASSERT_EQ(pairs.size(), list.pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(i);
        const ExpectedPair& want = list.pairs[i];
        EXPECT_STREQ(pairs[i]->getName().getText(), want.name.c_str());
        EXPECT_EQ(dynamic_cast<MultiPropValuePair*>(pairs[i].get()) != nullptr, want.multi);
        EXPECT_EQ(dynamic_cast<SimplePropValuePair*>(pairs[i].get()) != nullptr, !want.multi);
        ASSERT_EQ(pairs[i]->getNumValues(), static_cast<int>(want.values.size()));
        for (std::size_t v = 0; v < want.values.size(); ++v)
            EXPECT_EQ(pairs[i]->getRawValue(static_cast<int>(v)), want.values[v]) << "value " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ParsePropValuePairsTest,
    testing::Values(ParseCase { "NamesAndValues",
                        [](ArgList& l) {
                            l.add(vqCreateString("A"));
                            const vqArray_tag* one = l.add(number(1));
                            l.add(vqCreateString("B"));
                            const vqArray_tag* two = l.add(number(2));
                            l.pairs = { { "A", false, { one } }, { "B", false, { two } } };
                        },
                        1, true, "", "" },
        ParseCase { "LeadingObjectIsNotCovered",
            [](ArgList& l) {
                l.add(vqCreateLogicalScalar(true));
                l.add(vqCreateString("A"));
                l.add(number(1));
            },
            1, true, kBad, kBadText },
        ParseCase { "StructElementsThenFields",
            [](ArgList& l) {
                const vqArray_tag* s = l.add(structXY(2));
                l.pairs = { { "X", false, { vqGetFieldByNumber(s, 0, 0) } },
                    { "Y", false, { vqGetFieldByNumber(s, 0, 1) } },
                    { "X", false, { vqGetFieldByNumber(s, 1, 0) } },
                    { "Y", false, { vqGetFieldByNumber(s, 1, 1) } } };
            },
            1, true, "", "" },
        ParseCase { "StructAsTheValueOfAName",
            [](ArgList& l) {
                l.add(vqCreateString("A"));
                const vqArray_tag* s = l.add(structXY(1));
                l.pairs = { { "A", false, { s } } };
            },
            1, true, "", "" },
        ParseCase { "EvenNamesBeforeAStructPairUp",
            [](ArgList& l) {
                l.add(vqCreateString("A"));
                const vqArray_tag* b = l.add(vqCreateString("B"));
                const vqArray_tag* s = l.add(structXY(1));
                l.pairs = { { "A", false, { b } }, { "X", false, { vqGetFieldByNumber(s, 0, 0) } },
                    { "Y", false, { vqGetFieldByNumber(s, 0, 1) } } };
            },
            1, true, "", "" },
        ParseCase { "EmptyStructGivesNoPairs",
            [](ArgList& l) {
                l.add(vqCreateString("A"));
                const vqArray_tag* one = l.add(number(1));
                const char* field = "X";
                l.add(vqCreateStructMatrix(0, 0, 1, &field));
                l.pairs = { { "A", false, { one } } };
            },
            1, true, "", "" },
        ParseCase { "ValuesCellRowPerObject",
            [](ArgList& l) {
                l.add(names({ "P", "Q" }));
                const vqArray_tag* v = l.add(values(3, 2));
                l.pairs = { { "P", true, slots(v, 0, 3) }, { "Q", true, slots(v, 3, 3) } };
            },
            3, true, "", "" },
        ParseCase { "ValuesCellOneRow",
            [](ArgList& l) {
                l.add(names({ "P", "Q" }));
                const vqArray_tag* v = l.add(values(1, 2));
                l.pairs = { { "P", false, slots(v, 0, 1) }, { "Q", false, slots(v, 1, 1) } };
            },
            3, true, "", "" },
        ParseCase { "ValuesCellRowsChecked",
            [](ArgList& l) {
                l.add(names({ "P", "Q" }));
                l.add(values(2, 2));
            },
            3, true, "DOVRIK:class:ValueCellDimension",
            "The value cell array must have one row for all objects or one row per object." },
        ParseCase { "ValuesCellRowsUnchecked",
            [](ArgList& l) {
                l.add(names({ "P", "Q" }));
                const vqArray_tag* v = l.add(values(2, 2));
                l.pairs = { { "P", true, slots(v, 0, 2) }, { "Q", true, slots(v, 2, 2) } };
            },
            3, false, "", "" },
        ParseCase { "NamesAndValuesCellsDisagree",
            [](ArgList& l) {
                l.add(names({ "P", "Q", "R" }));
                l.add(values(1, 2));
            },
            1, true, "DOVRIK:class:ParamValueCellMismatch",
            "The cell arrays of parameter names and values do not match." },
        ParseCase { "ValuesCellColumnsDifferFromNames",
            [](ArgList& l) {
                l.add(names({ "P", "Q" }));
                l.add(values(2, 1));
            },
            2, true, "DOVRIK:class:ValueCellValue",
            "The value cell array must have one column per property name." },
        ParseCase { "NameInCellNotText",
            [](ArgList& l) {
                l.add(names({ "P", nullptr }));
                l.add(values(1, 2));
            },
            1, true, "DOVRIK:class:EmptyParamCell",
            "Parameter names in a cell array must be non-empty strings." },
        ParseCase { "NameInCellEmpty",
            [](ArgList& l) {
                l.add(names({ "" }));
                l.add(values(1, 1));
            },
            1, true, "DOVRIK:class:EmptyParamCell",
            "Parameter names in a cell array must be non-empty strings." },
        ParseCase {
            "NameWithoutValue", [](ArgList& l) { l.add(vqCreateString("A")); }, 1, true, kBad, kBadText },
        ParseCase { "NullValue",
            [](ArgList& l) {
                l.add(vqCreateString("A"));
                l.add(nullptr);
            },
            1, true, kBad, kBadText },
        ParseCase { "StructFieldWithoutArray",
            [](ArgList& l) {
                const char* field = "X";
                l.add(vqCreateStructMatrix(1, 1, 1, &field));
            },
            1, true, kBad, kBadText },
        ParseCase { "ValuesCellSlotWithoutArray",
            [](ArgList& l) {
                l.add(names({ "P" }));
                l.add(vqCreateCellMatrix(2, 1));
            },
            2, true, kBad, kBadText },
        ParseCase { "ValuesCellWithoutRows",
            [](ArgList& l) {
                l.add(names({ "P" }));
                l.add(vqCreateCellMatrix(0, 1));
            },
            2, false, kBad, kBadText }),
    [](const testing::TestParamInfo<ParseCase>& caseInfo) { return std::string(caseInfo.param.label); });

TEST(CountPVPairsTest, CountsOnlyTheRunAtTheEnd)
{
    ArgList list;
    list.add(vqCreateLogicalScalar(true));
    list.add(vqCreateString("A"));
    list.add(number(1));
    std::vector<const vqArray_tag*> args = list.view();
    int covered = -1;
    EXPECT_EQ(CountPVPairs(3, args.data(), &covered), 1);
    EXPECT_EQ(covered, 2);
    EXPECT_EQ(CountPVPairs(0, args.data(), &covered), 0);
    EXPECT_EQ(covered, 0);
}

TEST(ParsePropValuePairsTest, AnErrorKeepsThePairsMadeSoFar)
{
    ArgList list;
    list.add(vqCreateString("A"));
    list.add(number(1));
    list.add(names({ "P", nullptr }));
    list.add(values(1, 2));
    std::vector<const vqArray_tag*> args = list.view();
    PropValuePairList pairs;
    EXPECT_THROW(ParsePropValuePairs(pairs, 1, 4, args.data(), true), vq::ArrayException);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_STREQ(pairs[0]->getName().getText(), "A");
    EXPECT_STREQ(pairs[1]->getName().getText(), "P");
}

TEST(ParsePropValuePairsTest, RunsOutOfMemoryCleanly)
{
    std::unique_ptr<ArgList> list;
    std::vector<const vqArray_tag*> args;
    testsupport::sweepAllocationFailures({ "parse a list",
        [&] {
            // The first name starts the dictionary; the sweep is about the parse.
            (void)tesk::COSNameID("internal.dovrik.class.UnknownPropHandler");
            list = std::make_unique<ArgList>();
            list->add(vqCreateString("SweptName"));
            list->add(number(1));
            list->add(structXY(1));
            list->add(names({ "SweptP", "SweptQ" }));
            list->add(values(2, 2));
            args = list->view();
        },
        [&] {
            PropValuePairList pairs;
            ParsePropValuePairs(pairs, 2, 5, args.data(), true);
        },
        [&](bool) {
            list.reset();
            return std::string();
        } });
}

struct DefaultCase {
    const char* label;
    std::function<vqArray_tag*()> make;
    bool expected;
};

class DefaultOrFactoryTest : public testing::TestWithParam<DefaultCase> { };

TEST_P(DefaultOrFactoryTest, SimplePairAnswersForItsValue)
{
    vqArray_tag* value = GetParam().make();
    {
        const SimplePropValuePair pair("P", value);
        EXPECT_EQ(pair.isValueDefaultOrFactory(0), GetParam().expected);
    }
    vqDestroyArray(value);
}

INSTANTIATE_TEST_SUITE_P(Values, DefaultOrFactoryTest,
    testing::Values(DefaultCase { "default", [] { return vqCreateString("default"); }, true },
        DefaultCase { "FACTORY", [] { return vqCreateString("FACTORY"); }, true },
        DefaultCase { "BackslashDefault", [] { return vqCreateString("\\Default"); }, true },
        DefaultCase { "BackslashFactory", [] { return vqCreateString("\\factory"); }, true },
        DefaultCase { "defaults", [] { return vqCreateString("defaults"); }, false },
        DefaultCase { "defaul", [] { return vqCreateString("defaul"); }, false },
        DefaultCase { "Zero", [] { return number(0); }, false }),
    [](const testing::TestParamInfo<DefaultCase>& caseInfo) { return std::string(caseInfo.param.label); });

TEST(DefaultOrFactoryTest, MultiPairAnswersPerValue)
{
    vqArray_tag* cell = vqCreateCellMatrix(2, 1);
    vqSetCell(cell, 0, number(0));
    vqSetCell(cell, 1, vqCreateString("Factory"));
    {
        const auto* slots
            = static_cast<const vqArray_tag* const*>(vqGetData(static_cast<const vqArray_tag*>(cell)));
        const MultiPropValuePair pair("P", slots, 2);
        EXPECT_FALSE(pair.isValueDefaultOrFactory(0));
        EXPECT_TRUE(pair.isValueDefaultOrFactory(1));
        EXPECT_FALSE(pair.isValueDefaultOrFactory(2));
        EXPECT_EQ(pair.getRawValue(-1), nullptr);
    }
    vqDestroyArray(cell);
}

} // namespace
