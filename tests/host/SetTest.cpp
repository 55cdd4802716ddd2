// set and setdisp on objects of classes deriving from "krsetget": the call forms and their
// errors, the order of assignments and what an error keeps, the possible values and listings and
// how they are shown, and the names a class taking unknown names gets through its own method.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSInterface.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "foundation/COSGenericPropI.h"
#include "tests/host/SetGetFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Listening.h"

namespace setgettest {
namespace {

using testsupport::expectError;
using UserError = fl::except::IUserException;

/// A name of 1023 characters: a name read into 1024 bytes would be cut to it.
const std::string& longName()
{
    // One letter and 1022 more make 1023 characters. The string is static because the property
    // descriptions and the inputs keep only its character pointer.
    static const std::string name = "L" + std::string(1022, 'x');
    return name;
}

double scalar(const vqArray_tag* array)
{
    // A missing array reads as -1, which none of the tests expects, so it cannot pass for the 0 of
    // a property never set.
    return array ? vqGetScalar(array) : -1;
}

// Takes the array out of automatic clean-up before the pointer takes it over; otherwise both would
// release it.
ArrayPtr kept(vqArray_tag* array)
{
    vqSetArrayScope(array, 0);
    return ArrayPtr(array);
}

/// A 1-by-1 struct with the fields and 1-by-1 double values, out of automatic clean-up.
ArrayPtr structOf(std::vector<std::pair<const char*, double>> fields)
{
    // Names and values are split because the struct is created from an array of name pointers;
    // field f then takes the f-th value. An empty list gives a struct without fields, which set
    // refuses.
    std::vector<const char*> names;
    for (const auto& field : fields)
        names.push_back(field.first);
    ArrayPtr s = kept(vqCreateStructMatrix(1, 1, static_cast<int>(names.size()), names.data()));
    for (std::size_t f = 0; f < fields.size(); ++f)
        vqSetFieldByNumber_730(s.get(), 0, static_cast<int>(f), vqsim::dbl(fields[f].second));
    return s;
}

std::vector<std::string> fieldsOf(const vqArray_tag* s)
{
    // Names come in field order, so comparing the result with a list also checks the order in
    // which a listing was built.
    std::vector<std::string> names;
    for (int f = 0; f < vqGetNumberOfFields(s); ++f)
        names.emplace_back(vqGetFieldNameByNumber(s, f));
    return names;
}

std::vector<std::string> textsIn(const vqArray_tag* cell)
{
    // Goes through the cells by linear index, so a row and a column of the same texts give the
    // same result; the shape has to be checked apart.
    std::vector<std::string> items;
    for (std::size_t i = 0; i < vqGetNumberOfElements(cell); ++i)
        items.push_back(vqArrayToStdString(vqGetCell(cell, i)));
    return items;
}

/// What setUnknownPropValue was given: the element it ran for, the name and the value.
struct HandedOver {
    // Compared by address only, to tell which element of the array the method ran for.
    COSInterface* object;
    std::string name;
    std::string value;
};

// Builds three classes afresh for each test: one with properties of different types and access,
// one whose only property cannot be set publicly, and one that also takes unknown names through a
// method that records its calls in this fixture.
class SetTest : public SetGetTest {
protected:
    void SetUp() override
    {
        SetGetTest::SetUp();
        // The listing tests depend on this order. "Imm" and "Secret" are the two that must not
        // show up among the settable properties, and the long name comes last.
        st_ = defineSetGet("St",
            { .properties = { { .name = "A", .observable = true }, { .name = "B", .observable = true },
                  { .name = "Num", .type = "double scalar" }, { .name = "Mode", .type = "connectivity" },
                  { .name = "Imm", .set = kImmutableAccess }, { .name = "Secret", .set = kPrivateAccess },
                  { .name = longName().c_str() } } });
        // The observable flag of a property description turns on only the get events. Set events
        // are allowed here on the built class, for the three properties whose assignments the
        // tests log.
        for (const char* name : { "A", "B", "Num" })
            dynamic_cast<COSGenericPropI*>(cosiToProp(st_->getProperty(COSNameID(name))))
                ->setListenerSetAllowed(true);
        // With its one property private to set, this class has nothing to list, which leads
        // setdisp to its label instead of "disp".
        bare_ = defineSetGet("Bare", { .properties = { { .name = "Locked", .set = kPrivateAccess } } });

        calltest::Shape handler;
        handler.name = "setUnknownPropValue";
        handler.inputs = { "any", "any" };
        // The method is called with two inputs to ask for possible values and with three to
        // assign, so the third has to be optional.
        handler.variableInputs = true;
        handler.body = [this](const COSClient*, int& outputCount, COSValue* outputs, int inputCount,
                           const COSValue* inputs) {
            // Inputs are the object, the name and, for an assignment only, the value. A query is
            // recorded with "(none)" as its value.
            const auto* value = inputCount > 2 ? pointerValue<const vqArray_tag*>(inputs[2]) : nullptr;
            // Text is kept as it is and a number is cut to an integer, so 1.0 is recorded as "1"
            // and compares as "Nope=1".
            handedOver_.push_back({ omOpaqueArrayToCOSInterface(pointerValue<const vqArray_tag*>(inputs[0])),
                vqArrayToStdString(pointerValue<const vqArray_tag*>(inputs[1])),
                !value ? "(none)"
                    : value->classID() == vqCharClass
                    ? vqArrayToStdString(value)
                    : std::to_string(static_cast<int>(vqGetScalar(value))) });
            // An answer is given only when an output is wanted and the test has set one. Otherwise
            // the count goes back as zero, which is how a test plays a method that returns
            // nothing.
            if (outputCount > 0 && answer_) {
                outputs[0] = COSValue(answer_());
                outputCount = 1;
            } else {
                outputCount = 0;
            }
        };
        // "A" is a real property here, so the tests can tell a known name from an unknown one on
        // the same object.
        taker_ = defineSetGet("SetTaker",
            { .superclasses = { "krsetget", pvtest::kUnknownPropHandler },
                .properties = { { .name = "A" } },
                .methods = { handler } });
    }

    void TearDown() override
    {
        handedOver_.clear();
        SetGetTest::TearDown();
    }

    /// Runs set; its output, or null.
    static ArrayPtr set(int nout, std::vector<const vqArray_tag*> inputs)
    {
        return call("set", nout, inputs);
    }

    /// Runs set's own code, past the calling road: without an object system naming the class of
    /// an array, its input type refuses an array that is empty or holds an empty or destroyed
    /// element before the method is reached.
    ArrayPtr invokeSet(int nout, std::vector<const vqArray_tag*> inputs) const
    {
        // The class adds no method of its own, so the first definition found under the name is the
        // inherited one.
        COSIterator definitions = st_->getAnyMethod(COSNameID("set"))->getMethods();
        return invokeDirect(*cosiToMethod(definitions.nextElement()), nout, std::move(inputs));
    }

    /// The property's value on element i as a number; 0 for the empty value of one never set.
    static double valueOf(COSClassI* cls, const vqArray_tag* array, unsigned long i, const char* name)
    {
        // The property's type needs a conversion from "any", because the stored value is turned
        // back into an array through it. A property without one has to be read with getValue
        // directly.
        vq::TemporaryScope temporaries;
        COSPropInfo* description = cosiToProp(cls->getProperty(COSNameID(name)));
        const COSInterfacePtr object = element(array, i);
        const COSValue value = description->getValue(object);
        // The number is taken out before the stored value is released below, as the converted
        // array may still depend on that value.
        const double number = scalar(pointerValue<const vqArray_tag*>(
            COSTypeRepository::getConversion(COSNameID("any"), description->getDataType().getID())
                ->to(value)));
        description->releaseValue(object, value);
        return number;
    }

    /// Logs "<name><element>" for each PostSet of the properties on the elements.
    std::vector<std::unique_ptr<testsupport::Listening>> logSets(
        const vqArray_tag* array, std::vector<const char*> names, std::vector<std::string>& log)
    {
        // The caller has to keep the returned listeners for as long as it wants entries, and the
        // log has to outlive them because they hold a reference to it. Properties are looked up on
        // st_, so the array must hold objects of that class.
        std::vector<std::unique_ptr<testsupport::Listening>> listening;
        for (unsigned long i = 0; i < vqGetNumberOfElements(array); ++i)
            for (const char* name : names)
                listening.push_back(std::make_unique<testsupport::Listening>(element(array, i),
                    st_->getProperty(COSNameID(name)), COSInterface::getPostSetEvent(),
                    [&log, name, i] { log.push_back(name + std::to_string(i)); }));
        return listening;
    }

    // Set again by SetUp for each test; the tests use these pointers without checking them.
    COSClassI* st_ = nullptr;
    COSClassI* bare_ = nullptr;
    COSClassI* taker_ = nullptr;
    std::vector<HandedOver> handedOver_;
    /// setUnknownPropValue's answer when asked for possible values; none when empty.
    std::function<vqArray_tag*()> answer_;
};

// Each case must fail with its exact identifier and message. The same unknown name gives two
// different errors: one when it is assigned and another when its possible values are asked for.
TEST_F(SetTest, RefusesWrongCallForms)
{
    ArrayPtr one = objects(st_, 1);
    ArrayPtr two = objects(st_, 2);
    // 1023 and 77 characters make 1100. Cut to 1023 it would be the name of an existing property,
    // and the call would succeed.
    const std::string tooLong = longName() + std::string(77, 'y');
    const ArrayPtr five = kept(vqsim::dbl(5));
    const ArrayPtr noFields = structOf({});
    const ArrayPtr a = text("A");
    const ArrayPtr nope = text("Nope");
    const ArrayPtr imm = text("Imm");
    const ArrayPtr longer = text(tooLong.c_str());
    // The table holds plain pointers, so the inputs above are kept in named owners that live until
    // the loop is done.
    const struct {
        const char* what;
        int nout;
        std::vector<const vqArray_tag*> inputs;
        const char* id;
        std::string message;
    } cases[] = {
        { "two outputs", 2, { one.get() }, "DOVRIK:maxlhs", "Too many output arguments." },
        { "a number as the second input", 0, { one.get(), five.get() }, "DOVRIK:class:InvalidArgument",
            "Invalid argument to 'set'. Type 'help set' for its call forms." },
        { "a struct with no field", 0, { one.get(), noFields.get() }, "DOVRIK:class:InvalidArgumentPVP",
            "Invalid argument: expected a property name, a structure or a cell array of property names." },
        { "a statement on two objects", 0, { two.get() }, "DOVRIK:class:ScalarObjectRequired",
            "The 'set' function requires a scalar object." },
        { "the listing of two objects", 1, { two.get() }, "DOVRIK:class:ScalarObjectRequired",
            "The 'set' function requires a scalar object." },
        { "possible values on two objects", 1, { two.get(), a.get() }, "DOVRIK:class:ScalarObjectRequired",
            "The 'set' function requires a scalar object." },
        { "assigning an unknown name", 0, { one.get(), nope.get(), five.get() },
            "DOVRIK:class:InvalidProperty", "No public property 'Nope' exists for class 'St'." },
        { "possible values of an unknown name", 1, { one.get(), nope.get() },
            "DOVRIK:class:setgetPropertyNotFound", "There is no 'Nope' property on the 'St' class." },
        { "possible values of an immutable property", 1, { one.get(), imm.get() },
            "DOVRIK:class:SetProhibited", "Setting the 'Imm' property of the 'St' class is not allowed." },
        // Read at full length: its first 1023 characters name a property.
        { "a long name", 1, { one.get(), longer.get() }, "DOVRIK:class:setgetPropertyNotFound",
            "There is no '" + tooLong + "' property on the 'St' class." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vq::TemporaryScope temporaries;
        expectError<UserError>(c.id, c.message, [&] { set(c.nout, c.inputs); });
    }
    // The assigning cases name "Nope" or give no usable name, so a value in "A" would mean that a
    // refused call had still written something.
    EXPECT_EQ(valueOf(st_, one.get(), 0, "A"), 0) << "nothing assigned: the empty value";
}

TEST_F(SetTest, AnEmptyArrayAssignsNothingAndChecksNoName)
{
    ArrayPtr empty = kept(omCreateTESKEmpty(st_->getClassID()));
    // On an object, "Nope" would be an error. With no element to assign to, the name is never
    // looked at, and the requested output stays null.
    EXPECT_EQ(invokeSet(1, { empty.get(), text("Nope").get(), vqsim::dbl(1) }), nullptr);
    // Two inputs make this a query, not an assignment, so there is an output: an empty double
    // instead of a cell.
    ArrayPtr none = invokeSet(1, { empty.get(), text("A").get() });
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->classID(), vqDoubleClass);
    EXPECT_TRUE(vqIsEmpty(none.get()));
}

TEST_F(SetTest, AssignsElementByElementAndKeepsWhatWasSetBeforeAnError)
{
    ArrayPtr two = objects(st_, 2);
    std::vector<std::string> log;
    // Held until the end of the test, so that both calls of set write to the same log.
    const auto listening = logSets(two.get(), { "A", "Num" }, log);

    // Element 1's Num cannot take a cell: the three assignments before it stay.
    ArrayPtr values = kept(vqCreateCellMatrix(2, 2));
    // Rows are objects and columns are names, stored column by column: cells 0 and 1 are "A" of
    // elements 0 and 1, cells 2 and 3 are "Num" of the same two.
    vqSetCell(values.get(), 0, vqsim::dbl(1));
    vqSetCell(values.get(), 1, vqsim::dbl(3));
    vqSetCell(values.get(), 2, vqsim::dbl(2));
    vqSetCell(values.get(), 3, vqCreateCellMatrix(1, 1));
    EXPECT_ANY_THROW(set(0, { two.get(), texts({ "A", "Num" }).get(), values.get() }));
    // The log shows that an element gets all its names before the next one starts. The failing
    // fourth assignment sends no PostSet, so it leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string> { "A0", "Num0", "A1" }));
    EXPECT_EQ(valueOf(st_, two.get(), 0, "A"), 1);
    EXPECT_EQ(valueOf(st_, two.get(), 1, "A"), 3);
    EXPECT_EQ(valueOf(st_, two.get(), 0, "Num"), 2);
    EXPECT_EQ(valueOf(st_, two.get(), 1, "Num"), 0);

    log.clear();
    set(0, { two.get(), text("A").get(), vqsim::dbl(7), text("Num").get(), vqsim::dbl(8) });
    // Name and value pairs follow the same order, and here a single value goes to both elements.
    EXPECT_EQ(log, (std::vector<std::string> { "A0", "Num0", "A1", "Num1" }));
}

TEST_F(SetTest, StructAssignsEveryFieldAndAnAssignmentGivesNoOutput)
{
    ArrayPtr one = objects(st_, 1);
    // An output is asked for but none is produced: a struct as second input means assignment, even
    // with no further input, where a name alone would be a query.
    EXPECT_EQ(set(1, { one.get(), structOf({ { "A", 1 }, { "B", 2 } }).get() }), nullptr);
    EXPECT_EQ(valueOf(st_, one.get(), 0, "A"), 1);
    EXPECT_EQ(valueOf(st_, one.get(), 0, "B"), 2);
    EXPECT_EQ(set(1, { one.get(), text("A").get(), vqsim::dbl(5) }), nullptr);
    EXPECT_EQ(valueOf(st_, one.get(), 0, "A"), 5);
}

// Regression: the value of a type with no conversion from "any" was stored as an empty value.
TEST_F(SetTest, ATypeWithoutConversionIsMissingTypeAndKeepsTheValue)
{
    // Nothing converts "any" to the type "w", so set has no way to turn the given array into a
    // stored value and must refuse before it writes.
    COSClassI* raw = defineSetGet("RawHolder", { .properties = { { .name = "Raw", .type = "w" } } });
    ArrayPtr one = objects(raw, 1);
    // Stored directly on the property, past the conversion that set would need; 9 is the value
    // that must survive the failed call.
    cosiToProp(raw->getProperty(COSNameID("Raw")))->setValue(element(one.get(), 0), COSValue::fromInt(9));
    expectError<UserError>("DOVRIK:class:MissingType", "Missing data type for property 'Raw'.", [&] {
        set(0, { one.get(), text("Raw").get(), vqsim::dbl(5) });
    });
    EXPECT_EQ(cosiToProp(raw->getProperty(COSNameID("Raw")))->getValue(element(one.get(), 0)).asInt(), 9);
}

TEST_F(SetTest, AnEmptyOrDestroyedElementStopsTheAssignmentThere)
{
    // Only element 0 is filled, which leaves element 1 as the gap the assignment runs into.
    ArrayPtr gap = kept(omCreateTESKMatrix(1, 2, st_->getClassID()));
    omSetArrayElement(gap.get(), 0, st_->createInstance());
    ArrayPtr two = objects(st_, 2);
    // The array still holds the element after it is destroyed, so set finds it only when it gets
    // there.
    element(two.get(), 1)->destroy(COSGetPublicClient());
    const struct {
        const char* what;
        const vqArray_tag* objects;
        const char* id;
        const char* message;
    } cases[] = {
        { "empty", gap.get(), "DOVRIK:class:MissingObject", "The object array has an empty element." },
        { "destroyed", two.get(), "DOVRIK:class:InvalidHandle", "Invalid or deleted object." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vq::TemporaryScope temporaries;
        expectError<UserError>(c.id, c.message, [&] {
            invokeSet(0, { c.objects, text("A").get(), vqsim::dbl(7) });
        });
        // The check of an element comes when its turn comes, not for the whole array beforehand,
        // so the 7 is already on element 0 when the error is raised.
        EXPECT_EQ(valueOf(st_, c.objects, 0, "A"), 7) << "element 0 was assigned";
    }
}

TEST_F(SetTest, PossibleValuesAreReturnedOrShownWithDisplay)
{
    ArrayPtr one = objects(st_, 1);
    ArrayPtr modes = set(1, { one.get(), text("Mode").get() });
    ASSERT_NE(modes, nullptr);
    ASSERT_EQ(modes->classID(), vqCellClass);
    EXPECT_EQ(vqGetN(modes.get()), 1u);
    EXPECT_EQ(textsIn(modes.get()), (std::vector<std::string> { "none", "list", "leaf", "tree" }));
    // "Num" has no fixed set of values. The answer is then a cell of 0 by 0, not null and not an
    // error.
    ArrayPtr numbers = set(1, { one.get(), text("Num").get() });
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->classID(), vqCellClass);
    EXPECT_EQ(vqGetM(numbers.get()), 0u);
    EXPECT_EQ(vqGetN(numbers.get()), 0u);
    // Asking for an output keeps the values from being shown; the same query without one goes to
    // "display" below.
    EXPECT_TRUE(shown_.empty());

    EXPECT_EQ(set(0, { one.get(), text("Mode").get() }), nullptr);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].function, "display");
    EXPECT_EQ(textsIn(shown_[0].input.get()), (std::vector<std::string> { "none", "list", "leaf", "tree" }));

    // With no "display" to be found, calling no function is the error.
    mdsim::DispatcherScope bare;
    expectError<UserError>(
        "DOVRIK:vq:undefinedFunction", "Undefined function: there is no function to call.", [&] {
            set(0, { one.get(), text("Mode").get() });
        });
}

TEST_F(SetTest, ListingHoldsEachSettablePropertysValuesAndReadsNone)
{
    ArrayPtr one = objects(st_, 1);
    int reads = 0;
    // "A" sends get events, so a listing that read current values to build its answer would be
    // counted here.
    testsupport::Listening preGet(element(one.get(), 0), st_->getProperty(COSNameID("A")),
        COSInterface::getPreGetEvent(), [&reads] { ++reads; });
    ArrayPtr listing = set(1, { one.get() });
    ASSERT_NE(listing, nullptr);
    ASSERT_EQ(listing->classID(), vqStructClass);
    EXPECT_EQ(vqGetNumberOfElements(listing.get()), 1u);
    EXPECT_EQ(fieldsOf(listing.get()), (std::vector<std::string> { "A", "B", "Num", "Mode", longName() }));
    // Field 3 is "Mode", after "A", "B" and "Num"; its content is the cell that a query for that
    // name alone returns.
    EXPECT_EQ(textsIn(vqGetFieldByNumber(listing.get(), 0, 3)),
        (std::vector<std::string> { "none", "list", "leaf", "tree" }));
    EXPECT_EQ(reads, 0);
}

TEST_F(SetTest, StatementRunsTheClassOwnSetdisp)
{
    calltest::Shape own;
    own.name = "setdisp";
    // The method returns nothing, as a statement expects of it.
    own.outputs = {};
    COSClassI* custom = defineSetGet("OwnSetdisp", { .methods = { own } });
    ArrayPtr one = objects(custom, 1);
    utsim::OutputCapture printed;
    EXPECT_EQ(set(0, { one.get() }), nullptr);
    ASSERT_EQ(calltest::calls().size(), 1u);
    EXPECT_EQ(calltest::calls()[0].method, "setdisp");
    // No text and no call of "disp" show that the class's method replaces the inherited one
    // instead of running besides it.
    EXPECT_EQ(printed.text(), "");
    EXPECT_TRUE(shown_.empty());
}

TEST_F(SetTest, SetdispShowsTheListingWithDispOrTheLabel)
{
    ArrayPtr one = objects(st_, 1);
    EXPECT_EQ(set(0, { one.get() }), nullptr);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].function, "disp");
    EXPECT_EQ(
        fieldsOf(shown_[0].input.get()), (std::vector<std::string> { "A", "B", "Num", "Mode", longName() }));

    ArrayPtr locked = objects(bare_, 1);
    {
        // The block ends this capture before the next one begins, so the empty array is checked
        // against output of its own.
        utsim::OutputCapture printed;
        call("setdisp", 0, { locked.get() });
        EXPECT_EQ(printed.text(), "\nClass Bare has no settable properties.\n");
    }
    ArrayPtr empty = kept(omCreateTESKEmpty(bare_->getClassID()));
    utsim::OutputCapture printed;
    call("setdisp", 0, { empty.get() });
    EXPECT_EQ(printed.text(), "");
    // The one entry is from the first statement; neither the label nor the empty array went
    // through "disp".
    EXPECT_EQ(shown_.size(), 1u);
    expectError<UserError>("DOVRIK:get:ScalarRequired", "The object must be scalar.",
        [&] { call("setdisp", 0, { objects(bare_, 2).get() }); });
}

TEST_F(SetTest, UnknownNamesAndDefaultWordsGoToTheClassOwnMethod)
{
    ArrayPtr two = objects(taker_, 2);
    // Only element 0 gets a value, and it is the one read back after "Default" has been handed
    // over.
    store(taker_, element(two.get(), 0), "A", 5);
    set(0,
        { two.get(), text("Nope").get(), vqsim::dbl(1), text("A").get(), text("Default").get(),
            text("Other").get(), vqsim::dbl(2) });
    // Two elements with three pairs make six calls, element by element. "A" is among them although
    // it is a known property, because the word "Default" as its value sends it to the class's
    // method.
    const std::vector<std::pair<unsigned long, std::string>> expected = { { 0, "Nope=1" }, { 0, "A=Default" },
        { 0, "Other=2" }, { 1, "Nope=1" }, { 1, "A=Default" }, { 1, "Other=2" } };
    ASSERT_EQ(handedOver_.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(handedOver_[k].object, static_cast<COSInterface*>(element(two.get(), expected[k].first)));
        EXPECT_EQ(handedOver_[k].name + "=" + handedOver_[k].value, expected[k].second);
    }
    EXPECT_EQ(valueOf(taker_, two.get(), 0, "A"), 5) << "A keeps its value";
    set(0, { two.get(), text("A").get(), vqsim::dbl(6) });
    EXPECT_EQ(valueOf(taker_, two.get(), 1, "A"), 6) << "a known name is assigned as usual";
}

TEST_F(SetTest, PossibleValuesOfAnUnknownNameComeFromTheClassOwnMethod)
{
    ArrayPtr one = objects(taker_, 1);
    // A struct without fields is enough, since only the class of the answer is looked at.
    answer_ = [] { return vqCreateStructMatrix(1, 1, 0, nullptr); };
    ArrayPtr values = set(1, { one.get(), text("Nope").get() });
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->classID(), vqStructClass) << "a struct is taken";
    ASSERT_EQ(handedOver_.size(), 1u);
    EXPECT_EQ(handedOver_[0].name + "=" + handedOver_[0].value, "Nope=(none)");

    // A value of the wrong class and no value at all are told apart: the number 3 gives the error
    // that names its class, while the missing answer further down gives the one that names the
    // property.
    answer_ = [] { return vqsim::dbl(3); };
    expectError<UserError>("DOVRIK:class:InvalidReturnValue",
        "The method 'setUnknownPropValue' returned a value of class 'double'; it must return a value of "
        "class 'cell'.",
        [&] {
            set(1, { one.get(), text("Nope").get() });
        });
    answer_ = nullptr;
    expectError<UserError>("DOVRIK:class:MustReturnCell",
        "The method setUnknownPropValue must return a cell array for property 'Nope'.", [&] {
            set(1, { one.get(), text("Nope").get() });
        });
}

} // namespace
} // namespace setgettest
