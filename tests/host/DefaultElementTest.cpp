// The default element of a class (slot 46) and the filling of the places an object array grows
// by: a constructed object and its copies, an enumeration's first member, and a heterogeneous
// hierarchy's own default with the errors of a default that does not fit.
#include "tests/builtin/HeterogeneousHierarchy.h"

#include <set>

#include <resource/BaseMsgID.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericEnum.h>

#include "foundation/SchemaClassIDs.h"
#include "platform/sim/vqsim.h"
#include "tests/host/OpaqueTable.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/EnumerationClass.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace hettest;
using testsupport::classArray;
using testsupport::expectError;
using testsupport::Held;
using testsupport::table;

namespace keys = component_DOVRIK::catalog_class;

/// Value classes, so that the default is copied into the later places.
class DefaultElementTest : public HeterogeneousHierarchyTest {
protected:
    HierarchyOptions options() const override
    {
        // RootDefaultTest sets rootDefaults in its constructor, which googletest runs before
        // SetUp, so the flag has its final value by the time the fixture is set up.
        HierarchyOptions chosen;
        chosen.handles = false;
        chosen.rootDefaults = rootDefaults;
        return chosen;
    }

    /// A 1-by-1 array of an object of the class, grown to 1-by-n.
    static vqArray_tag* grown(const char* className, std::size_t n)
    {
        // Place 0 keeps the object it was made with, and places 1 to n-1 are empty until
        // omPopulateTESKvqArray fills them. The caller owns the array; the tests mostly hand it to
        // Held.
        vqArray_tag* array = object(className);
        const std::size_t sizes[] = { 1, n };
        omResizeTESKArray(array, 2, sizes);
        return array;
    }

    /// The distinct objects of the array's places.
    static std::set<COSInterface*> distinct(const vqArray_tag* array)
    {
        // Objects are told apart by address. Empty places all give the same null pointer and so
        // count as one entry together, which is why tests that count objects also check the
        // element classes.
        std::set<COSInterface*> objects;
        for (std::size_t i = 0; i < vqGetNumberOfElements(array); ++i)
            objects.insert(static_cast<COSInterface*>(omGetArrayElement(array, i)));
        return objects;
    }

    bool rootDefaults = false;
};

/// R answers its own default, a C unless the test says otherwise.
class RootDefaultTest : public DefaultElementTest {
protected:
    RootDefaultTest() { rootDefaults = true; }
};

// Of four places one is taken, so three are filled: one constructor call gives the default for the
// first of them, and the other two receive copies.
TEST_F(DefaultElementTest, AValueClassIsConstructedOnceAndCopiedIntoTheLaterPlaces)
{
    calltest::Shape constructor { "V" };
    constructor.inputs = {};
    calltest::defineClass("V", { {}, { constructor } });
    Held array { grown("V", 4) };
    // Kept as a reference to compare with after the filling, to show that place 0 was not
    // replaced.
    const COSInterfacePtr first = omGetArrayElement(array.array, 0);
    // Making the object for place 0 may itself have recorded a call, so the record is emptied to
    // count the filling alone.
    calltest::calls().clear();

    omPopulateTESKvqArray(array.array, nullptr);
    ASSERT_EQ(calltest::calls().size(), 1u);
    EXPECT_EQ(calltest::calls()[0].method, "V");
    EXPECT_EQ(calltest::calls()[0].inputCount, 0);
    EXPECT_EQ(elementClasses(array.array), (std::vector<std::string> { "V", "V", "V", "V" }));
    EXPECT_EQ(omGetArrayElement(array.array, 0), first) << "the place that held an object keeps it";
    EXPECT_EQ(distinct(array.array).size(), 4u) << "the default and two copies, each its own";
    EXPECT_FALSE(vqIsHeterogeneousArray(array.array));

    // A full array asks for no default.
    omPopulateTESKvqArray(array.array, nullptr);
    EXPECT_EQ(calltest::calls().size(), 1u);
}

// With three places and one taken, place 1 receives the given object itself and place 2 a copy of
// it, which makes three distinct objects. The given array still holds its one element and is still
// destroyed by the test.
TEST_F(DefaultElementTest, AGivenDefaultFillsThePlacesAndStaysTheCallers)
{
    Held given { object("P") };
    Held array { grown("P", 3) };
    omPopulateTESKvqArray(array.array, given.array);
    EXPECT_EQ(omGetArrayElement(array.array, 1), omGetArrayElement(given.array, 0));
    EXPECT_EQ(distinct(array.array).size(), 3u);
    EXPECT_EQ(vqGetNumberOfElements(given.array), 1u);

    // A default that is no single object is refused before any place is filled.
    Held pair { arrayOf({ "P", "P" }) };
    Held empty { omCreateTESKEmpty(COSNameID("P")) };
    // The two arrays miss the single object from both sides, one with two elements and the other
    // with none. Each meets a fresh target, whose place 1 must still be empty after the error.
    for (vqArray_tag* bad : { pair.array, empty.array }) {
        Held target { grown("P", 2) };
        expectError<vq::ArrayException>(keys::key_defaultObjectMustBeScalar().getName(),
            "The default object of class 'P' must be a scalar object.",
            [&] { omPopulateTESKvqArray(target.array, bad); });
        EXPECT_FALSE(omGetArrayElement(target.array, 1));
    }
}

TEST_F(DefaultElementTest, AnEnumerationFillsEveryPlaceWithItsFirstMember)
{
    COSClassI* levels = testsupport::defineEnumeration("Level", { { "Low" }, { "High" } });
    levels->checkClass(true);
    // Each member is given an array with an instance of the class as its value, so that getValue
    // has an object whose address can be compared. The test does not destroy these arrays after
    // handing them to setValue.
    for (const char* name : { "Low", "High" }) {
        auto* member = dynamic_cast<COSGenericEnum*>(cosiToEnum(levels->getEnumeration(COSNameID(name))));
        ASSERT_NE(member, nullptr);
        vqArray_tag* value = omCreateTESKScalar(levels->getInstanceInterface());
        vqSetArrayScope(value, 0);
        member->setValue(value);
    }
    COSInterface* const low
        = omOpaqueArrayToCOSInterface(cosiToEnum(levels->getEnumeration(COSNameID("Low")))->getValue());
    COSInterface* const high
        = omOpaqueArrayToCOSInterface(cosiToEnum(levels->getEnumeration(COSNameID("High")))->getValue());

    // Place 0 gets High, the second member, so that filling with the first member cannot be
    // mistaken for repeating what the array already holds.
    Held array { omCreateTESKMatrix(1, 4, COSNameID("Level")) };
    omSetArrayElement(array.array, 0, COSInterfacePtr(high));
    omPopulateTESKvqArray(array.array, nullptr);
    // Two distinct objects in four places mean that places 1 to 3 share the very object of Low. An
    // enumeration member is not copied, unlike the default of a value class.
    EXPECT_EQ(distinct(array.array), (std::set<COSInterface*> { high, low }));
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(static_cast<COSInterface*>(omGetArrayElement(array.array, i)), low) << i;
}

TEST_F(DefaultElementTest, TheSlotGivesOneNewObjectOrRefusesAClassWithoutOne)
{
    // The table entry must be the exported function itself, so what is shown through the slot
    // holds for direct calls too.
    ASSERT_EQ(table().getDefaultElement, &omGetDefaultElement);
    {
        Held byClass { classArray("P") };
        Held made { table().getDefaultElement(byClass.array) };
        ASSERT_TRUE(omIsScalar(made.array));
        EXPECT_EQ(elementClasses(made.array), std::vector<std::string> { "P" });
    }
    // An enumeration without members has no first member to offer, so asking for its default ends
    // in the scalar error of the first case.
    testsupport::defineEnumeration("NoMembers", {})->checkClass(true);
    // Taken after the class is defined. Held destroys byClass at the end of each round, so any
    // difference at the end would be an array left behind by a refused request.
    const long before = vqsim::liveArrays();
    const struct {
        const char* className;
        const char* id;
        const char* message;
    } cases[] = {
        { "NoMembers", keys::key_defaultObjectMustBeScalar().getName(),
            "The default object of class 'NoMembers' must be a scalar object." },
        // The mixin heads no hierarchy of its own: it has no root to give a default of.
        { "dovrik.mixin.Heterogeneous", keys::key_InvalidHeterogeneousArray().getName(),
            "The array is not a valid heterogeneous array: the class of its first element belongs to "
            "no heterogeneous hierarchy." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        Held byClass { classArray(c.className) };
        expectError<vq::ArrayException>(c.id, c.message, [&] { table().getDefaultElement(byClass.array); });
    }
    EXPECT_EQ(vqsim::liveArrays(), before);
}

TEST_F(DefaultElementTest, WithoutItsOwnMethodAConcreteRootIsBuiltAndMarksOtherClassesHeterogeneous)
{
    // The root R has no default method here, so a new R fills the places. Behind an A this gives
    // A, R, R, which mixes classes and sets the heterogeneous mark; behind an R it gives R, R, R
    // and the mark stays off.
    const struct {
        const char* className;
        std::vector<std::string> classes;
        bool heterogeneous;
    } cases[] = {
        { "A", { "A", "R", "R" }, true },
        { "R", { "R", "R", "R" }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        Held array { grown(c.className, 3) };
        omPopulateTESKvqArray(array.array, nullptr);
        EXPECT_EQ(elementClasses(array.array), c.classes);
        EXPECT_EQ(distinct(array.array).size(), 3u);
        EXPECT_EQ(vqIsHeterogeneousArray(array.array), c.heterogeneous);
        EXPECT_EQ(recordedClass(array.array), c.className) << "the array keeps its class";
    }
}

TEST_F(DefaultElementTest, AnAbstractRootWithoutItsOwnMethodHasNoDefault)
{
    // Only the root is made abstract. A can still be created, so the array grows normally and the
    // failure comes from the filling.
    dynamic_cast<COSGenericClass*>(named("R")->getInfo())->setAbstract(true);
    Held array { grown("A", 2) };
    // The count is taken after the array has been grown, so it covers only what the failed filling
    // makes.
    const long before = vqsim::liveArrays();
    expectError<vq::ArrayException>(keys::key_MissingGetDefaultScalarElement().getName(),
        "Class 'A' has no default object for heterogeneous arrays: its root class 'R' is abstract and "
        "defines no getDefaultScalarElement method.",
        [&] { omPopulateTESKvqArray(array.array, nullptr); });
    EXPECT_FALSE(omGetArrayElement(array.array, 1));
    EXPECT_EQ(vqsim::liveArrays(), before);
}

// R answers with a C, so the array becomes A, C, C. The class recorded for the array remains A
// although two of its three elements are not of that class.
TEST_F(RootDefaultTest, TheRootsDefaultOfASiblingMakesAGrownArrayHeterogeneous)
{
    Held array { grown("A", 3) };
    omPopulateTESKvqArray(array.array, nullptr);
    EXPECT_EQ(elementClasses(array.array), (std::vector<std::string> { "A", "C", "C" }));
    EXPECT_EQ(distinct(array.array).size(), 3u);
    EXPECT_TRUE(vqIsHeterogeneousArray(array.array));
    EXPECT_EQ(recordedClass(array.array), "A");
}

TEST_F(RootDefaultTest, ADefaultThatDoesNotFitIsAnArrayError)
{
    // The answers fail in different ways: no array at all, one object of a foreign class, then the
    // right class with zero and with two elements. The message names the root R where its method
    // or the hierarchy is at fault, and the array's class A where the size is wrong.
    const struct {
        const char* what;
        std::function<vqArray_tag*()> answer;
        const char* id;
        const char* message;
    } cases[] = {
        { "no output", [] { return static_cast<vqArray_tag*>(nullptr); },
            keys::key_DefaultMethodInvalid().getName(),
            "The default object of class 'A' could not be created by the getDefaultScalarElement method "
            "of class 'R'." },
        { "an object outside the hierarchy", [] { return object("P"); },
            keys::key_InvalidDefaultElement().getName(),
            "The default object must be an object of the root class 'R'." },
        { "an empty array of the root", [] { return omCreateTESKEmpty(COSNameID("R")); },
            keys::key_defaultObjectMustBeScalar().getName(),
            "The default object of class 'A' must be a scalar object." },
        { "two objects of the root", [] { return omCreateTESKMatrix(1, 2, COSNameID("R")); },
            keys::key_defaultObjectMustBeScalar().getName(),
            "The default object of class 'A' must be a scalar object." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's root method gives whatever this function returns, so one hierarchy serves
        // all the cases and only the answer changes between rounds.
        rootDefault = c.answer;
        Held array { grown("A", 2) };
        // Counted before the method makes its answer. The same number afterwards shows that the
        // rejected array was not left alive.
        const long before = vqsim::liveArrays();
        expectError<vq::ArrayException>(
            c.id, c.message, [&] { omPopulateTESKvqArray(array.array, nullptr); });
        EXPECT_FALSE(omGetArrayElement(array.array, 1));
        EXPECT_EQ(vqsim::liveArrays(), before) << "the refused default is destroyed";
    }
}

TEST_F(DefaultElementTest, RunningOutOfMemoryWhileFillingRaisesItAndLeaksNothing)
{
    // A plain pointer instead of Held, because the array is made in one step of the sweep and
    // destroyed in another, and each round needs a new one.
    vqArray_tag* array = nullptr;
    // The dispatcher's execution stack is made on its first use, outside the road.
    omGetClient();
    // The first function prepares a three-place array with two empty places, the second is the
    // step whose allocations are made to fail, and the third destroys the array whether or not the
    // filling succeeded.
    testsupport::sweepAllocationFailures({ "filling a grown array", [&] { array = grown("A", 3); },
        [&] { omPopulateTESKvqArray(array, nullptr); },
        [&](bool) {
            vqDestroyArray(array);
            return std::string();
        } });
}

} // namespace
