// get and getdisp on objects of classes deriving from "krsetget": the call forms and their results,
// how names are resolved, the statement forms and what they print, and the errors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSInterface.h>
#include <ut/ut.h>
#include <ut/utCpuCycleCounter.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"
#include "host/GetDispMI.h"
#include "host/GetMI.h"
#include "tests/host/SetGetFixture.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Listening.h"

namespace setgettest {
namespace {

using testsupport::expectError;

double scalar(const vqArray_tag* array)
{
    return array ? vqGetScalar(array) : -1;
}

class GetTest : public SetGetTest {
protected:
    void SetUp() override
    {
        SetGetTest::SetUp();
        pt_ = defineSetGet("Pt",
            { .properties
                = { { .name = "P" }, { .name = "A", .observable = true }, { .name = "B", .observable = true },
                    { .name = "Secret", .get = kPrivateAccess }, { .name = "Hid", .hidden = true } } });
    }

    /// 1-by-n objects of Pt whose P, A and B are 10i, 10i + 1 and 10i + 2 for element i.
    ArrayPtr points(unsigned long n)
    {
        ArrayPtr array = objects(pt_, n);
        for (unsigned long i = 0; i < n; ++i) {
            store(pt_, element(array.get(), i), "P", 10.0 * i);
            store(pt_, element(array.get(), i), "A", 10.0 * i + 1);
            store(pt_, element(array.get(), i), "B", 10.0 * i + 2);
            store(pt_, element(array.get(), i), "Secret", 7);
            store(pt_, element(array.get(), i), "Hid", 8);
        }
        return array;
    }

    static std::vector<std::string> fieldsOf(const vqArray_tag* listing)
    {
        std::vector<std::string> names;
        for (int f = 0; f < vqGetNumberOfFields(listing); ++f)
            names.emplace_back(vqGetFieldNameByNumber(listing, f));
        return names;
    }

    COSClassI* pt_ = nullptr;
};

TEST_F(GetTest, AnEmptyArrayGivesAnEmptyDoubleAndReadsNothing)
{
    ArrayPtr empty(omCreateTESKEmpty(pt_->getClassID()));
    vqSetArrayScope(empty.get(), 0);
    // The method itself: without an object system an empty array does not tell its class.
    const GetMI get(pt_, nullptr);
    for (const ArrayPtr& result : { invokeDirect(get, 1, { empty.get() }),
             invokeDirect(get, 1, { empty.get(), text("Nope").get() }) }) {
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->classID(), vqDoubleClass);
        EXPECT_EQ(vqGetM(result.get()), 0u);
        EXPECT_EQ(vqGetN(result.get()), 0u);
    }
    utsim::OutputCapture printed;
    EXPECT_EQ(invokeDirect(get, 0, { empty.get() }), nullptr);
    EXPECT_EQ(invokeDirect(GetDispMI(pt_, nullptr), 0, { empty.get() }), nullptr);
    EXPECT_EQ(printed.text(), "");
    EXPECT_TRUE(shown_.empty()) << "getdisp of nothing shows nothing";
}

TEST_F(GetTest, NameFormGivesTheBareValueForOneObjectAndAColumnForSeveral)
{
    ArrayPtr one = points(1);
    EXPECT_EQ(scalar(call("get", 1, { one.get(), text("P").get() }).get()), 0);
    EXPECT_EQ(scalar(call("get", 0, { one.get(), text("B").get() }).get()), 2) << "an output without asking";

    ArrayPtr three = points(3);
    ArrayPtr column = call("get", 1, { three.get(), text("P").get() });
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->classID(), vqCellClass);
    ASSERT_EQ(vqGetM(column.get()), 3u);
    ASSERT_EQ(vqGetN(column.get()), 1u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(scalar(vqGetCell(column.get(), i)), 10.0 * i);
}

TEST_F(GetTest, CellFormGivesARowPerObjectAndReadsNameByName)
{
    ArrayPtr two = points(2);
    ArrayPtr none = call("get", 1, { two.get(), texts({}).get() });
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->classID(), vqCellClass);
    EXPECT_EQ(vqGetM(none.get()), 2u);
    EXPECT_EQ(vqGetN(none.get()), 0u);

    std::vector<std::string> events;
    std::vector<std::unique_ptr<testsupport::Listening>> listening;
    for (unsigned long i = 0; i < 2; ++i)
        for (const char* name : { "A", "B" })
            for (const auto& [event, label] : { std::pair { COSInterface::getPreGetEvent(), "pre" },
                     std::pair { COSInterface::getPostGetEvent(), "post" } })
                listening.push_back(std::make_unique<testsupport::Listening>(element(two.get(), i),
                    pt_->getProperty(COSNameID(name)), event, [&events, name, i, label = std::string(label)] {
                        events.push_back(label + " " + name + std::to_string(i));
                    }));

    ArrayPtr table = call("get", 1, { two.get(), texts({ "A", "B" }).get() });
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(vqGetM(table.get()), 2u);
    ASSERT_EQ(vqGetN(table.get()), 2u);
    EXPECT_EQ(scalar(vqGetCell(table.get(), 0)), 1) << "element 0's A";
    EXPECT_EQ(scalar(vqGetCell(table.get(), 1)), 11) << "element 1's A";
    EXPECT_EQ(scalar(vqGetCell(table.get(), 2)), 2) << "element 0's B";
    EXPECT_EQ(scalar(vqGetCell(table.get(), 3)), 12) << "element 1's B";
    EXPECT_EQ(events,
        (std::vector<std::string> {
            "pre A0", "post A0", "pre A1", "post A1", "pre B0", "post B0", "pre B1", "post B1" }));
}

TEST_F(GetTest, ListingFormGivesARowPerObjectOfTheGettableProperties)
{
    ArrayPtr three = points(3);
    ArrayPtr listing = call("get", 1, { three.get() });
    ASSERT_NE(listing, nullptr);
    ASSERT_EQ(listing->classID(), vqStructClass);
    EXPECT_EQ(vqGetM(listing.get()), 3u);
    EXPECT_EQ(vqGetN(listing.get()), 1u);
    EXPECT_EQ(fieldsOf(listing.get()), (std::vector<std::string> { "P", "A", "B" }))
        << "neither the private nor the hidden property for outside code";
    EXPECT_EQ(scalar(vqGetFieldByNumber(listing.get(), 2, 0)), 20);

    ArrayPtr inside = call("get", 1, { three.get() }, pt_->getClient());
    EXPECT_EQ(fieldsOf(inside.get()), (std::vector<std::string> { "P", "A", "B", "Secret" }))
        << "the class's own code lists its private property";
}

TEST_F(GetTest, AnAbstractPropertyIsNotListed)
{
    COSClassI* partial = defineSetGet("Partial",
        { .properties = { { .name = "Abs", .abstract = true }, { .name = "Q" } }, .abstract = true });
    ArrayPtr object = objects(partial, 1);
    EXPECT_EQ(fieldsOf(call("get", 1, { object.get() }).get()), std::vector<std::string> { "Q" });
}

TEST_F(GetTest, WrongArgumentsAreRefused)
{
    ArrayPtr two = points(2);
    ArrayPtr mixed(vqCreateCellMatrix(1, 2));
    vqSetArrayScope(mixed.get(), 0);
    vqSetCell(mixed.get(), 0, vqCreateString("A"));
    vqSetCell(mixed.get(), 1, vqsim::dbl(5));
    ArrayPtr five(vqsim::dbl(5));
    vqSetArrayScope(five.get(), 0);
    ArrayPtr heterogeneous = points(2);
    vqSetHeterogeneous(heterogeneous.get(), true);

    struct Case {
        const char* what;
        int nout;
        std::vector<const vqArray_tag*> inputs;
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        { "a name that is no text", 1, { two.get(), mixed.get() }, "DOVRIK:class:RequireCellStrings",
            "Property names in a cell array must be strings." },
        { "a number for a name", 1, { two.get(), five.get() }, "DOVRIK:class:InvalidArgument",
            "Invalid argument to 'get'. Type 'help get' for its call forms." },
        { "a heterogeneous listing", 1, { heterogeneous.get() }, "DOVRIK:class:ArrayMustBeHomogeneous",
            "The array must hold objects of one class." },
        { "two outputs", 2, { two.get(), text("P").get() }, vq::kErrMaxlhs, "Too many output arguments." },
        { "three inputs", 1, { two.get(), text("P").get(), text("A").get() }, vq::kErrMaxrhs,
            "Too many input arguments." },
        { "a statement on two objects", 0, { two.get() }, "DOVRIK:get:ScalarRequired",
            "The object must be scalar." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectError<vq::ArrayException>(c.id, c.message, [&] { call("get", c.nout, c.inputs); });
    }
    expectError<vq::ArrayException>("DOVRIK:class:InvalidArgument",
        "Invalid argument to 'get'. Type 'help get' for its call forms.", [&] {
            invokeDirect(GetMI(pt_, nullptr), 1, { two.get(), nullptr });
        });
    expectError<vq::ArrayException>(vq::kErrMinrhs, "Not enough input arguments.", [&] {
        vq::TemporaryScope temporaries;
        vqArray_tag* outputs[1] = {};
        omCallMethod(COSNameID("Pt"), COSNameID("get"), nullptr, 1, outputs, 0, nullptr, false);
    });
}

TEST_F(GetTest, NamesResolveOnEachObjectAndRefuseWhatTheCallerMayNotRead)
{
    ArrayPtr one = points(1);
    EXPECT_EQ(scalar(call("get", 1, { one.get(), text("Hid").get() }).get()), 8)
        << "a hidden property is read by name";
    EXPECT_EQ(scalar(call("get", 1, { one.get(), text("Secret").get() }, pt_->getClient()).get()), 7);
    expectError<vq::ArrayException>(
        "DOVRIK:class:GetProhibited", "Getting the 'Secret' property of the 'Pt' class is not allowed.", [&] {
            call("get", 1, { one.get(), text("Secret").get() });
        });
    expectError<vq::ArrayException>(
        "DOVRIK:class:setgetPropertyNotFound", "There is no 'Nope' property on the 'Pt' class.", [&] {
            call("get", 1, { one.get(), text("Nope").get() });
        });

    // A dynamic property of one object: read and listed for it, not listed with another object.
    ArrayPtr two = points(2);
    element(two.get(), 0)
        ->addDynamicProperty(
            COSGenericProp::createNewDynamicProp(COSString("Dyn"), COSNameID("any"), COSNameID()));
    ArrayPtr first(omCreateTESKScalar(element(two.get(), 0)));
    vqSetArrayScope(first.get(), 0);
    ArrayPtr dyn = call("get", 1, { first.get(), text("Dyn").get() });
    ASSERT_NE(dyn, nullptr);
    EXPECT_EQ(vqGetFieldNumber(call("get", 1, { first.get() }).get(), "Dyn"), 3);
    EXPECT_EQ(vqGetFieldNumber(call("get", 1, { two.get() }).get(), "Dyn"), -1);
    // The second object has none.
    expectError<vq::ArrayException>(
        "DOVRIK:class:setgetPropertyNotFound", "There is no 'Dyn' property on the 'Pt' class.", [&] {
            call("get", 1, { two.get(), text("Dyn").get() });
        });
}

TEST_F(GetTest, ATruncatingClassTakesAUniqueLeadingPartOnly)
{
    COSClassI* trunc
        = defineSetGet("Trunc", { .properties = { { .name = "Position" } }, .truncation = true });
    COSClassI* moded = defineSetGet("Moded",
        { .properties = { { .name = "Position" }, { .name = "PositionMode" } }, .truncation = true });
    ArrayPtr a = objects(trunc, 1);
    store(trunc, element(a.get(), 0), "Position", 4);
    EXPECT_EQ(scalar(call("get", 1, { a.get(), text("Pos").get() }).get()), 4);
    ArrayPtr b = objects(moded, 1);
    expectError<vq::ArrayException>(
        "DOVRIK:class:AmbiguousProperty", "Ambiguous Moded property: 'Pos'.", [&] {
            call("get", 1, { b.get(), text("Pos").get() });
        });
}

// A name read into a fixed buffer was cut and looked up as its first characters, so a long name
// could read another property.
TEST_F(GetTest, ALongNameIsLookedUpWhole)
{
    const std::string prefix(1023, 'Q');
    const std::string whole = prefix + std::string(77, 'R');
    COSClassI* longNamed = defineSetGet("LongNamed", {});
    ArrayPtr object = objects(longNamed, 1);
    element(object.get(), 0)
        ->addDynamicProperty(
            COSGenericProp::createNewDynamicProp(COSString(prefix.c_str()), COSNameID("any"), COSNameID()));
    EXPECT_NE(call("get", 1, { object.get(), text(prefix.c_str()).get() }), nullptr);
    expectError<vq::ArrayException>("DOVRIK:class:setgetPropertyNotFound",
        "There is no '" + whole + "' property on the 'LongNamed' class.", [&] {
            call("get", 1, { object.get(), text(whole.c_str()).get() });
        });
    expectError<vq::ArrayException>("DOVRIK:class:setgetPropertyNotFound",
        "There is no '" + whole + "' property on the 'LongNamed' class.", [&] {
            call("get", 1, { object.get(), texts({ whole.c_str() }).get() });
        });
}

// A type with no conversion from "any" was read first and failed only when converted.
TEST_F(GetTest, ATypeWithoutConversionIsRefusedBeforeTheValueIsRead)
{
    COSClassI* typed
        = defineSetGet("Typed", { .properties = { { .name = "W", .observable = true, .type = "w" } } });
    ArrayPtr object = objects(typed, 1);
    testsupport::Listening heard(
        element(object.get(), 0), typed->getProperty(COSNameID("W")), COSInterface::getPreGetEvent());
    for (const ArrayPtr& name : { text("W"), ArrayPtr() }) {
        expectError<vq::ArrayException>(
            "DOVRIK:class:MissingType", "Missing data type for property 'W'.", [&] {
                call("get", 1,
                    name ? std::vector<const vqArray_tag*> { object.get(), name.get() }
                         : std::vector<const vqArray_tag*> { object.get() });
            });
    }
    EXPECT_EQ(heard.heard, 0);
}

TEST_F(GetTest, AStatementRunsTheClassesOwnGetdisp)
{
    calltest::Shape own;
    own.name = "getdisp";
    own.outputs = {};
    COSClassI* over = defineSetGet("Over", { .superclasses = { "Pt" }, .methods = { own } });
    ArrayPtr object = objects(over, 1);
    call("get", 0, { object.get() });
    ASSERT_EQ(calltest::calls().size(), 1u);
    EXPECT_EQ(calltest::calls()[0].method, "getdisp");
    EXPECT_TRUE(shown_.empty()) << "the override replaces the listing";
}

TEST_F(GetTest, GetdispShowsTheListingThroughDispOrSaysThereIsNone)
{
    ArrayPtr one = points(1);
    call("get", 0, { one.get() });
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].function, "disp");
    ASSERT_NE(shown_[0].input, nullptr);
    EXPECT_EQ(fieldsOf(shown_[0].input.get()), (std::vector<std::string> { "P", "A", "B" }));

    COSClassI* bare = defineSetGet("Bare", {});
    ArrayPtr nothing = objects(bare, 1);
    utsim::OutputCapture printed;
    call("getdisp", 0, { nothing.get() });
    EXPECT_EQ(printed.text(), "\nClass Bare has no gettable properties.\n");
    EXPECT_EQ(shown_.size(), 1u);

    // The counts the calling road lets through to the method.
    const GetDispMI getdisp(pt_, nullptr);
    COSValue inputs[2] = { COSValue(one.get()), COSValue(one.get()) };
    COSValue outputs[1];
    int nout = 1;
    expectError<vq::ArrayException>(vq::kErrMaxlhs, "Too many output arguments.",
        [&] { getdisp.invoke(nullptr, nout, outputs, 1, inputs); });
    nout = 0;
    expectError<vq::ArrayException>(vq::kErrMaxrhs, "Too many input arguments.",
        [&] { getdisp.invoke(nullptr, nout, outputs, 2, inputs); });
    expectError<vq::ArrayException>(vq::kErrMinrhs, "Not enough input arguments.",
        [&] { getdisp.invoke(nullptr, nout, outputs, 0, inputs); });
}

TEST_F(GetTest, FindingAndCallingDispAreTimedWhileCountersAreOn)
{
    ArrayPtr one = points(1);
    utCpuCycleCounter::reset();
    Mdispatcher::md_counter = true;
    const tesk::ScopeExit off([] { Mdispatcher::md_counter = false; });
    call("getdisp", 0, { one.get() });
    EXPECT_EQ(utCpuCycleCounter::entries(7), 1u) << "the lookup";
    EXPECT_EQ(utCpuCycleCounter::entries(18), 1u) << "the call";
    EXPECT_EQ(utCpuCycleCounter::currentBin(), 0);
}

TEST_F(GetTest, WithoutADispFunctionTheCallOfNoFunctionFails)
{
    ArrayPtr one = points(1);
    mdsim::DispatcherScope bare;
    expectError<vq::ArrayException>(vq::kErrUndefinedFunction,
        "Undefined function: there is no function to call.", [&] { call("getdisp", 0, { one.get() }); });
}

TEST_F(GetTest, AnUnknownNameGoesToTheClassesGetUnknownPropValue)
{
    vqArray_tag* (*answer)() = [] { return vqsim::dbl(42); };
    std::vector<std::string> asked;
    calltest::Shape getUnknown;
    getUnknown.name = "getUnknownPropValue";
    getUnknown.inputs = { "any", "any" };
    getUnknown.body = [&answer, &asked](const COSClient*, int& outputCount, COSValue* outputs, int inputCount,
                          const COSValue* inputs) {
        if (inputCount == 2)
            asked.push_back(vqArrayToStdString(pointerValue<const vqArray_tag*>(inputs[1])));
        if (vqArray_tag* value = answer()) {
            outputs[0] = COSValue(value);
            outputCount = 1;
        } else {
            outputCount = 0;
        }
    };
    COSClassI* taker = defineSetGet("Taker",
        { .superclasses = { "krsetget", pvtest::kUnknownPropHandler },
            .properties = { { .name = "A" } },
            .methods = { getUnknown } });
    ArrayPtr object = objects(taker, 1);
    store(taker, element(object.get(), 0), "A", 3);
    EXPECT_EQ(scalar(call("get", 1, { object.get(), text("Nope").get() }).get()), 42);
    EXPECT_EQ(asked, std::vector<std::string> { "Nope" });
    EXPECT_EQ(scalar(call("get", 1, { object.get(), text("A").get() }).get()), 3) << "a known name is read";
    EXPECT_EQ(asked.size(), 1u);

    answer = []() -> vqArray_tag* { return nullptr; };
    expectError<vq::ArrayException>("DOVRIK:class:MustReturnValue",
        "The method getUnknownPropValue must return a value for property 'Nope'.", [&] {
            call("get", 1, { object.get(), text("Nope").get() });
        });
}

TEST_F(GetTest, AFailedAllocationLeavesNoArrayBehind)
{
    ArrayPtr two = points(2);
    ArrayPtr names = texts({ "A", "Hid" });
    const GetMI get(pt_, nullptr);
    const COSValue inputs[2] = { COSValue(two.get()), COSValue(names.get()) };
    // The cell form, then the listing.
    for (const int inputCount : { 2, 1 }) {
        long live = 0;
        EXPECT_TRUE(testsupport::failEachAllocationInTurn(
            5000, [&] { live = vqsim::liveArrays(); },
            [&] {
                vq::TemporaryScope temporaries;
                COSValue outputs[1];
                int outputCount = 1;
                get.invoke(nullptr, outputCount, outputs, inputCount, inputs);
            },
            [&](long n) { EXPECT_EQ(vqsim::liveArrays(), live) << "allocation " << n; }));
    }
}

TEST_F(GetTest, ADestroyedObjectIsAnInvalidHandle)
{
    ArrayPtr two = points(2);
    element(two.get(), 0)->destroy(nullptr);
    ASSERT_TRUE(element(two.get(), 0)->isDestroyed());
    // The method itself: the calling road refuses such an array before it.
    const GetMI get(pt_, nullptr);
    for (const char* name : { "P", "Nope" }) {
        SCOPED_TRACE(name);
        expectError<vq::ArrayException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] {
            invokeDirect(get, 1, { two.get(), text(name).get() });
        });
    }
}

} // namespace
} // namespace setgettest
