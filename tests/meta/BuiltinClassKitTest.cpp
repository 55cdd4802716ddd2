// The kit built-in classes describe their members with: properties bound to accessors of the
// built-in object, methods bound to plain functions, and the class-object templates that add
// them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSClient.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueMetaData.h"
#include "foundation/NamedPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/COSClassTemplates.h"
#include "sim/vqsim.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

/// The built-in object of the test class: a number behind a virtual getter, and a text.
class Probe {
public:
    // Instances are made as LoudProbe and deleted through a Probe pointer in deallocateInstance;
    // the virtual destructor is what makes that delete well defined.
    virtual ~Probe() = default;
    // Properties are bound with &Probe::getLevel. A call through a pointer to a virtual member
    // still picks the override, so a read shows whether the binding keeps that dispatch.
    virtual double getLevel() const { return level; }
    void setLevel(double value) { level = value; }
    int getCount() const { return count; }
    void setCount(int value) { count = value; }
    // Keeps the values given back, in order, so a test can compare the whole list and see both the
    // releases that arrived and those that did not.
    void releaseLevel(double value) { released.push_back(value); }

    double level = 0;
    int count = 0;
    std::string text;
    std::vector<double> released;
};

/// What every instance really holds: its getter answers for the base's.
class LoudProbe : public Probe {
public:
    // The offset tells a virtual call from a plain one: a stored 2.5 reads as 102.5. Writes are
    // not shifted, because setLevel is inherited as it is.
    double getLevel() const override { return level + 100; }
};

// The text accessors; null stands for an object without its built-in object.
std::vector<Probe*> textObjectsSeen;
// The object is recorded before the null test, so a call with null shows up as well. The text
// returned is the probe's own buffer, good until the text changes or the probe goes.
const char* getProbeText(Probe* probe)
{
    textObjectsSeen.push_back(probe);
    return probe ? probe->text.c_str() : "(none)";
}
// A null text is stored as an empty one, since assigning a null char pointer to a std::string is
// undefined. Without a probe the write is dropped, but the call is still recorded.
void setProbeText(Probe* probe, const char* text)
{
    textObjectsSeen.push_back(probe);
    if (probe)
        probe->text = text ? text : "";
}

/// What the method functions saw of their last call.
struct MethodCall {
    // Counts up through a test, while the other fields describe the latest call.
    int calls = 0;
    Probe* object = nullptr;
    // The counts start at -1 so that "no call yet" differs from a call with zero outputs or
    // inputs.
    int outputCount = -1;
    int inputCount = -1;
    // Holds the address the function was given, not the values, so a test can compare it with its
    // own array. Following it is valid only while that array lives.
    const COSValue* inputs = nullptr;
};
// Shared by the tests of this file; SetUp resets it, or the call count would carry over from one
// test to the next.
MethodCall lastCall;
void recordCall(Probe* object, int outputCount, COSValue* outputs, int inputCount, const COSValue* inputs)
{
    // The new record is complete before it is assigned, so the count on the right is still the old
    // one.
    lastCall = { lastCall.calls + 1, object, outputCount, inputCount, inputs };
    // Writes an output only when room for one was announced. It reads the level field and not the
    // getter, so a level of 4 gives 8, where the virtual getter would give 208.
    if (outputCount > 0)
        outputs[0] = COSValue::fromDouble(object->level * 2);
}

const char* const kScaleOutputs[] = { "double scalar" };
// Names the inputs after the object. The method puts the object's own type in front, so these two
// names make a signature of three inputs.
const char* const kScaleInputs[] = { "double scalar", "string" };

/// A handle class whose members a test's own function adds; each instance keeps a LoudProbe.
class KitClassInfo : public COSClassInfo {
public:
    // The build function is stored, not run, here: the class gets its members when initializeClass
    // is called.
    KitClassInfo(std::string name, std::function<void(COSClass*)> build)
        : name_(std::move(name))
        , build_(std::move(build))
    {
    }

    // Points into name_, so the pointer is good as long as this info object is.
    const char* getName() const override { return name_.c_str(); }
    // Whatever the stored function captured by reference must still be alive when this runs.
    void initializeClass(COSClass* cls, const COSClient*) override { build_(cls); }
    // The cast to Probe comes before the conversion to void*. The users of this pointer cast it
    // back to Probe*, and a void* must be turned back into the type it was made from.
    void* allocateInstance(COSInterface*) override { return static_cast<Probe*>(new LoudProbe); }
    void deallocateInstance(COSInterface*, void* data) override { delete static_cast<Probe*>(data); }
    bool isHandleClass() const override { return true; }

private:
    std::string name_;
    std::function<void(COSClass*)> build_;
};

/// The members of "KitProbe".
void buildKitProbe(COSClass* cls)
{
    // The three accessors stand in the order getter, setter, releaser. This is the one property of
    // the class that has all three.
    cls->addProperty<Probe, double>("Level", "double scalar",
        { &Probe::getLevel, &Probe::setLevel, &Probe::releaseLevel }, kPublicAccess, kPublicAccess, 0x0BCE,
        "How loud");
    // The accessors work with int although the declared type is "double scalar", so the value has
    // to pass through the cell as an int. With no releaser, a release has nothing to call.
    cls->addProperty<Probe, int>("Count", "double scalar", { &Probe::getCount, &Probe::setCount, nullptr },
        kPublicAccess, kPublicAccess, 0, nullptr);
    // Set access is public and only the setter is missing, so a refused write cannot be put down
    // to the access level.
    cls->addProperty<Probe, double>("Fixed", "double scalar", { &Probe::getLevel, nullptr, nullptr },
        kPublicAccess, kPublicAccess, 0x2820, nullptr);
    // Plain functions take the object as an argument and can therefore be called with null, which
    // a member function cannot.
    cls->addCProperty<Probe*, const char*>("Text", "string", { getProbeText, setProbeText, nullptr },
        kPublicAccess, kPublicAccess, 0x0BCE, nullptr);
    // The counterpart of "Fixed" for plain functions: readable, with public set access and no
    // setter.
    cls->addCProperty<Probe*, const char*>(
        "Label", "string", { getProbeText, nullptr, nullptr }, kPublicAccess, kPublicAccess, 0, nullptr);
    cls->addMethod<Probe*>("scale", kPublicAccess, 1, kScaleOutputs, 2, kScaleInputs, recordCall, false);
    // Differs from "scale" in its access, in naming no inputs and in the last argument. Asked for
    // no output, this method still has its function make one, where "scale" passes the zero on.
    cls->addMethod<Probe*>("answer", kProtectedAccess, 1, kScaleOutputs, 0, nullptr, recordCall, true);
}

using CountingNode = metatest::DataNode;

// Each test gets a freshly registered KitProbe class and cleared recorders. Arrays handed to
// keep() live until TearDown, so the pointers that probeOf() and objects() give may be used
// through the whole test body.
class BuiltinClassKitTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        textObjectsSeen.clear();
        lastCall = {};
        // The info object is handed over here; the fixture keeps no pointer to it.
        COSClass::addGlobalClass(new KitClassInfo("KitProbe", buildKitProbe));
        cls = COSClassI::igetClass(COSNameID("KitProbe"), true);
        // A fatal failure in SetUp keeps the test body from running, so the tests use cls without
        // checking it again. TearDown still runs.
        ASSERT_NE(cls, nullptr);
    }
    void TearDown() override
    {
        // The arrays go before the base fixture's teardown, while the class of their objects is
        // still registered. This also covers a test that an ASSERT ended early.
        for (vqArray_tag* array : arrays)
            vqDestroyArray(array);
        RegistryTest::TearDown();
    }

    /// A new 1-by-n array of new KitProbe objects, destroyed at the end of the test.
    vqArray_tag* objects(unsigned long n)
    {
        // The elements start empty and the loop fills them; the matrix call alone makes no
        // objects.
        vqArray_tag* array = omCreateTESKMatrix(1, n, cls->getClassID());
        // Every element gets an instance of its own, so comparing built-in objects tells which
        // element a call used.
        for (unsigned long i = 0; i < n; ++i)
            omSetArrayElement(array, i, cls->createInstance());
        return keep(array);
    }
    // Returns its argument so that it can wrap a creating call in place. Hand an array over once:
    // TearDown destroys every entry, and a second entry would destroy the array twice.
    vqArray_tag* keep(vqArray_tag* array)
    {
        arrays.push_back(array);
        return array;
    }
    // The pointer is borrowed from the instance and dies with it. The element must hold a live
    // object, since the result of the lookup is used unchecked.
    static Probe* probeOf(const vqArray_tag* array, unsigned long i = 0)
    {
        return static_cast<Probe*>(omGetArrayElement(array, i)->getData(COSNameID("KitProbe")));
    }
    COSPropInfo* property(const char* name) { return cosiToProp(cls->getProperty(COSNameID(name))); }
    COSMethodInfo* method(const char* name)
    {
        // Finds a method whatever its access, which the protected "answer" needs.
        COSMethodList* list = cls->getAnyMethod(COSNameID(name));
        // An ASSERT cannot stand in a function that returns a value, so a missing name is reported
        // here and answered with null.
        EXPECT_NE(list, nullptr) << name;
        // Taking the first entry is enough, because buildKitProbe adds one method under each name.
        return list ? cosiToMethod(list->getMethods().nextElement()) : nullptr;
    }

    COSClassI* cls = nullptr;
    std::vector<vqArray_tag*> arrays;
};

TEST_F(BuiltinClassKitTest, PropertiesReadAndWriteTheBuiltinObjectThroughTheirAccessors)
{
    const COSClient* client = COSGetPublicClient();
    COSInterfacePtr object = omGetArrayElement(objects(1), 0);
    // Fetched before the sets, so the checks below see the writes arrive in the object itself,
    // apart from what the getters say.
    Probe* probe = static_cast<Probe*>(object->getData(COSNameID("KitProbe")));
    ASSERT_NE(probe, nullptr);

    object->set(client, cls->getProperty(COSNameID("Level")), COSValue::fromDouble(2.5));
    EXPECT_EQ(probe->level, 2.5);
    EXPECT_EQ(object->get(client, cls->getProperty(COSNameID("Level"))).asDouble(), 102.5)
        << "the getter is called virtually";

    // An int keeps its sign through the low half of the cell.
    object->set(client, cls->getProperty(COSNameID("Count")), COSValue::fromWord(0xFFFFFFFFu));
    // With all 32 bits set, the word is -1 as a two's complement int.
    EXPECT_EQ(probe->count, -1);
    // The way back gives the same bits, so nothing was lost on either road.
    EXPECT_EQ(object->get(client, cls->getProperty(COSNameID("Count"))).word(), 0xFFFFFFFFu);

    object->set(client, cls->getProperty(COSNameID("Text")), COSValue("spoken"));
    EXPECT_EQ(probe->text, "spoken");
    EXPECT_STREQ(
        pointerValue<const char*>(object->get(client, cls->getProperty(COSNameID("Text")))), "spoken");
    // Without this check the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(textObjectsSeen.empty());
    for (Probe* seen : textObjectsSeen)
        EXPECT_EQ(seen, probe);

    COSPropInfo* level = property("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_STREQ(level->getDescription(), "How loud");
    EXPECT_EQ(level->getDataType().getID(), COSNameID("double scalar"));
    EXPECT_EQ(property("Text")->getDataType().getID(), COSNameID("string"));
    // Nothing is read first: a release goes straight to the releaser with the given value.
    level->releaseValue(object, COSValue::fromDouble(7));
    // The exact list also shows that the sets and gets above released nothing.
    EXPECT_EQ(probe->released, std::vector<double> { 7 });
}

TEST_F(BuiltinClassKitTest, AReleaseAsksNothingWithoutReleaserAndNeverFailsWithoutTheObject)
{
    Probe probe;
    // Takes the place of an instance: it hands out its data pointer and counts how often it is
    // asked.
    CountingNode node;
    node.data = &probe;
    property("Count")->releaseValue(&node, COSValue());
    property("Text")->releaseValue(&node, COSValue());
    EXPECT_EQ(node.dataQueries, 0) << "no releaser: the instance is not asked";

    node.data = nullptr;
    property("Level")->releaseValue(&node, COSValue::fromDouble(1)); // the give-back road does not raise
    // With a releaser the instance is asked once. It answers null, and the release ends there
    // without an exception.
    EXPECT_EQ(node.dataQueries, 1);
    node.data = &probe;
    property("Level")->releaseValue(&node, COSValue::fromDouble(3));
    // Only the 3 arrives: the value released while the object was missing is dropped, not held
    // back for later.
    EXPECT_EQ(probe.released, std::vector<double> { 3 });
}

// Member-function accessors on an object without its built-in object would call through null.
TEST_F(BuiltinClassKitTest, WithoutTheBuiltinObjectMemberAccessorsRaiseAndPlainOnesGetNull)
{
    // The node is given no data, so it answers as an instance whose built-in object is missing.
    CountingNode node;
    // One double and one int property, both bound to member functions.
    for (const char* name : { "Level", "Count" }) {
        SCOPED_TRACE(name);
        expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
            [&] { property(name)->getValue(&node); });
        expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
            [&] { property(name)->setValue(&node, COSValue()); });
    }

    // The null reaches the plain getter, which has its own answer for it.
    EXPECT_STREQ(pointerValue<const char*>(property("Text")->getValue(&node)), "(none)");
    property("Text")->setValue(&node, COSValue("lost"));
    // One null from the getter and one from the setter. The extra parentheses keep the macro from
    // splitting the list at its comma.
    EXPECT_EQ(textObjectsSeen, (std::vector<Probe*> { nullptr, nullptr }));
}

// Without a setter nothing stands between any caller and a write through null.
TEST_F(BuiltinClassKitTest, APropertyWithoutSetterRefusesEveryClient)
{
    // This is also arrays[0], which the last check of the test reads.
    COSInterfacePtr object = omGetArrayElement(objects(1), 0);
    // Both clients meet the same refusal, so it does not hang on the caller's rights. "Fixed"
    // covers member accessors and "Label" plain functions.
    const struct {
        const char* property;
        const COSClient* client;
    } cases[] = { { "Fixed", COSGetPublicClient() }, { "Fixed", COSGetSystemClient() },
        { "Label", COSGetPublicClient() }, { "Label", COSGetSystemClient() } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            std::string("Setting the '") + c.property + "' property of the 'KitProbe' class is not allowed.",
            [&] { object->set(c.client, cls->getProperty(COSNameID(c.property)), COSValue::fromDouble(1)); });
    }
    // Refused before the object is looked at.
    CountingNode node;
    // setValue called directly refuses too, so the rule holds for callers that do not come through
    // the object's set.
    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
        "Setting the 'Fixed' property of the 'KitProbe' class is not allowed.",
        [&] { property("Fixed")->setValue(&node, COSValue()); });
    EXPECT_EQ(node.dataQueries, 0);
    // The level is still the initial 0: the refused sets of "Fixed" wrote nothing.
    EXPECT_EQ(probeOf(arrays[0])->level, 0);
}

TEST_F(BuiltinClassKitTest, ATypeNameIsLookedUpGloballyThenQualifiedInTheClassPackage)
{
    COSPackage::addPackage(new NamedPackageInfo("geo"));
    COSPackage* geo = COSPackage::getPackage(COSNameID("geo"));
    ASSERT_NE(geo, nullptr);
    // Has no members; it exists so that the name "geo.Pt" can be found.
    geo->addClass(new KitClassInfo("Pt", [](COSClass*) {}));
    // Declared before the class that captures it by reference, because the build function writes
    // to it when Holder is initialized.
    std::vector<std::string> refused;
    geo->addClass(new KitClassInfo("Holder", [&refused](COSClass* holder) {
        // No global class is called Pt, so the name is tried again with the package in front: "Pt
        // scalar" becomes "geo.Pt scalar".
        holder->addProperty<Probe, double>("Corner", "Pt scalar",
            { &Probe::getLevel, &Probe::setLevel, nullptr }, kPublicAccess, kPublicAccess, 0, nullptr);
        holder->addProperty<Probe, double>("Plain", "double scalar",
            { &Probe::getLevel, &Probe::setLevel, nullptr }, kPublicAccess, kPublicAccess, 0, nullptr);
        // Caught inside the build function, so the class is still completed and its other
        // properties can be checked.
        try {
            holder->addCProperty<Probe*, const char*>("Lost", "Nowhere scalar",
                { getProbeText, nullptr, nullptr }, kPublicAccess, kPublicAccess, 0, nullptr);
        } catch (const InvalidTypeMsgException& error) {
            refused.push_back(error.GetID() + " " + error.GetMessageTxt());
        }
    }));

    COSClass* holder = COSClass::getClass(COSNameID("geo.Holder"));
    ASSERT_NE(holder, nullptr);
    COSPropInfo* corner = cosiToProp(holder->getProperty(COSNameID("Corner")));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->getDataType().getID(), COSNameID("geo.Pt scalar"));
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID("Pt scalar"))) << "the type is the package's only";
    EXPECT_EQ(cosiToProp(holder->getProperty(COSNameID("Plain")))->getDataType().getID(),
        COSNameID("double scalar"));

    // A single entry also shows that the build function did not run twice.
    EXPECT_EQ(refused,
        std::vector<std::string> { "DOVRIK:class:InvalidType 'Nowhere scalar' is not a valid type." });
    // The refused property leaves no half-made entry behind.
    EXPECT_FALSE(holder->getProperty(COSNameID("Lost")));
}

TEST_F(BuiltinClassKitTest, AMethodSignatureStartsWithTheClassScalarType)
{
    const COSMethodSignature* signature = method("scale")->getMethodSignature();
    ASSERT_NE(signature, nullptr);
    // The object itself and the two inputs named in kScaleInputs.
    ASSERT_EQ(signature->getNumberOfInputs(), 3);
    EXPECT_EQ(signature->getInputType(0), COSNameID("KitProbe scalar"));
    EXPECT_EQ(signature->getInputType(1), COSNameID("double scalar"));
    EXPECT_EQ(signature->getInputType(2), COSNameID("string"));
    ASSERT_EQ(signature->getNumberOfOutputs(), 1);
    EXPECT_EQ(signature->getOutputType(0), COSNameID("double scalar"));
    EXPECT_STREQ(method("scale")->getName(), "scale");
    EXPECT_EQ(method("scale")->getDescription(), nullptr);
    EXPECT_EQ(method("scale")->getMemberAccess(), kPublicAccess);
    EXPECT_EQ(method("answer")->getMemberAccess(), kProtectedAccess);

    // Made directly, with an empty class name: the first type is then plain "scalar". The input
    // count is 1, so only the first name of kScaleInputs is used, and with no outputs the name
    // list may be null.
    const COSMethodCLNRN<Probe*> nameless(
        COSNameID(), COSNameID("f"), kPublicAccess, "text", 0, nullptr, 1, kScaleInputs, recordCall);
    ASSERT_EQ(nameless.getMethodSignature()->getNumberOfInputs(), 2);
    EXPECT_EQ(nameless.getMethodSignature()->getInputType(0), COSNameID("scalar"));
    EXPECT_EQ(nameless.getMethodSignature()->getInputType(1), COSNameID("double scalar"));
    EXPECT_STREQ(nameless.getDescription(), "text");
}

TEST_F(BuiltinClassKitTest, TheFunctionGetsTheFirstObjectAndTheInputsAfterIt)
{
    vqArray_tag* three = objects(3);
    const COSValue inputs[]
        = { COSValue(three), COSValue(keep(vqsim::dbl(2))), COSValue(keep(vqCreateString("x"))) };
    // Asked for no output, "scale" passes 0 to its function and "answer" passes 1. Asked for one,
    // both pass 1.
    const struct {
        const char* method;
        int asked;
        int seen; // by the function and then by the caller
    } cases[] = { { "scale", 0, 0 }, { "scale", 1, 1 }, { "answer", 0, 1 }, { "answer", 1, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " asked for " << c.asked);
        // Has room for one output in every case, because "answer" writes one even when asked for
        // none.
        COSValue outputs[1];
        // Goes in as the number asked for and comes back as the number made.
        int outputCount = c.asked;
        method(c.method)->invoke(COSGetPublicClient(), outputCount, outputs, 3, inputs);
        // All three elements hold objects, and the function gets the first one's.
        EXPECT_EQ(lastCall.object, probeOf(three, 0));
        EXPECT_EQ(lastCall.outputCount, c.seen);
        EXPECT_EQ(outputCount, c.seen);
        EXPECT_EQ(lastCall.inputCount, 2);
        // Same address, so the function reads the caller's own array from its second element on;
        // three inputs leave it two.
        EXPECT_EQ(lastCall.inputs, inputs + 1);
    }
}

TEST_F(BuiltinClassKitTest, AMethodIsReachedThroughTheCallingRoad)
{
    vqArray_tag* one = objects(1);
    // Set on the field directly, so the expected output is 4 * 2 = 8.
    probeOf(one)->level = 4;
    const vqArray_tag* inputs[] = { one, keep(vqsim::dbl(2)), keep(vqCreateString("x")) };
    vqArray_tag* output = nullptr;
    ASSERT_TRUE(omCallMethod(
        COSNameID("KitProbe"), COSNameID("scale"), COSGetPublicClient(), 1, &output, 3, inputs, false));
    EXPECT_EQ(lastCall.calls, 1);
    ASSERT_NE(output, nullptr);
    // The output array belongs to the caller, so keep() takes it for destruction.
    EXPECT_EQ(vqGetScalar(keep(output)), 8);
}

// The first input was read without a check: an input holding no object called the function
// with null, and no input at all read past the inputs.
TEST_F(BuiltinClassKitTest, AFirstInputWithoutAnObjectIsRefusedBeforeTheFunction)
{
    vqArray_tag* destroyed = objects(1);
    // The array goes on holding the handle of the destroyed object, unlike the "empty element"
    // case, where nothing was ever put in.
    omGetArrayElement(destroyed, 0)->destroy(COSGetPublicClient());
    // Five ways for a first input to be present and still give no usable object.
    const struct {
        const char* what;
        vqArray_tag* input;
    } cases[] = {
        { "empty object array", keep(omCreateTESKEmpty(COSNameID("KitProbe"))) },
        { "meta-data array", keep(omCreateOpaqueMetaDataArray(new OpaqueMetaData(COSNameID("KitProbe")))) },
        { "empty element", keep(omCreateTESKMatrix(1, 1, COSNameID("KitProbe"))) },
        { "destroyed object", destroyed },
        { "number", keep(vqsim::dbl(1)) },
    };
    for (const char* name : { "scale", "answer" }) {
        SCOPED_TRACE(name);
        COSMethodInfo* m = method(name);
        COSValue outputs[1];
        int outputCount = 0;
        // The inputs pointer is null here, so the count has to be checked before anything is read.
        // This is an error of its own, not the invalid handle one.
        expectError<vq::ArrayException>("DOVRIK:minrhs", "Not enough input arguments.",
            [&] { m->invoke(COSGetPublicClient(), outputCount, outputs, 0, nullptr); });
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const COSValue inputs[] = { COSValue(c.input) };
            expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
                [&] { m->invoke(COSGetPublicClient(), outputCount, outputs, 1, inputs); });
        }
        // This matters for "answer", which would otherwise raise the count to 1.
        EXPECT_EQ(outputCount, 0) << "a refused call answers nothing";
    }
    // Two methods with six refused calls each, and none of the twelve reached the function.
    EXPECT_EQ(lastCall.calls, 0);
}

TEST_F(BuiltinClassKitTest, RunningOutOfMemoryWhileAddingMembersAddsNothingHalfMade)
{
    // The steps are kept apart: the first registers the class, the second builds its members, and
    // the third judges the state left behind, with an empty string for a good one.
    testsupport::sweepAllocationFailures({ "built-in class members",
        [] { COSClass::addGlobalClass(new KitClassInfo("KitSweep", buildKitProbe)); },
        [] { COSClass::getClass(COSNameID("KitSweep"))->checkClass(true); },
        [](bool raised) -> std::string {
            // After a failed build the class may be there or not; both are accepted.
            COSClass* sweep = COSClassI::igetClass(COSNameID("KitSweep"), false);
            if (!raised && !sweep)
                return "the class is gone after a build that got through";
            // "answer" is the last member buildKitProbe adds, so finding it shows that the build
            // got to its end.
            if (sweep && !raised && !sweep->getMethod(COSNameID("answer")))
                return "a member is missing";
            return {};
        } });
}

} // namespace
} // namespace tesk
