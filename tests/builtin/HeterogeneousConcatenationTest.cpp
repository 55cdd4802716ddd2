// Concatenation through the heterogeneous mixin: pieces of one class go to the built-in as they
// are; mixed pieces are converted into the dominant hierarchy, recorded as their common class
// and joined into a heterogeneous array. No road, error roads included, leaves an array behind.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSValue.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "builtin/concatenationCommonSteps.h"
#include "builtin/omSetClassOfHeterogeneousArray.h"
#include "sim/BuiltinFunctions.h"
#include "sim/vqsim.h"
#include "tests/builtin/HeterogeneousHierarchy.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace tesk;
using testsupport::expectError;

/// What one call of the built-in received.
struct Received {
    // Kept for comparing identity only. Copies made for a join are destroyed before the test looks
    // at the record, so these pointers must not be followed; what a test needs from the contents
    // is saved in the other two fields during the call.
    std::vector<const vqArray_tag*> arrays;
    std::vector<std::string> classes;
    /// The first number of each array; 0 for one without numbers.
    std::vector<double> numbers;
};

// Fixture that sees both ends of a join: the spies record what reaches the built-in, and the
// conversions log of the base class records what was converted on the way. Arrays passed through
// keep() live until TearDown, so a test can compare the live count before and after a call without
// counting its own inputs.
class HeterogeneousConcatenationTest : public hettest::HeterogeneousHierarchyTest {
protected:
    void SetUp() override
    {
        // Goes first: the base class installs the dispatcher and registers the plain built-ins,
        // and the spies then take over the same names.
        HeterogeneousHierarchyTest::SetUp();
        // The built-ins, watched: each records what it was handed, then joins.
        spy("cat", &simbuiltins::cat);
        spy("horzcat", &simbuiltins::horzcat);
        spy("vertcat", &simbuiltins::vertcat);
    }

    void TearDown() override
    {
        // The arrays go before the base class removes the object system and the dispatcher they
        // were made under.
        for (vqArray_tag* array : owned_)
            vqDestroyArray(array);
        HeterogeneousHierarchyTest::TearDown();
    }

    /// The array, destroyed when the test ends.
    vqArray_tag* keep(vqArray_tag* array)
    {
        // Hand each array over once; a second entry for the same pointer would be destroyed twice.
        owned_.push_back(array);
        return array;
    }
    vqArray_tag* obj(const char* className) { return keep(object(className)); }
    vqArray_tag* number(double value) { return keep(vqsim::dbl(value)); }
    vqArray_tag* emptyDouble() { return keep(vqCreateDoubleMatrix(0, 0, vqReal)); }
    /// A 2-by-1 array of the two classes, its class settled (heterogeneous when they differ).
    vqArray_tag* mixed(const char* first, const char* second)
    {
        // arrayOf leaves the class unsettled, so the next call has to follow before the array
        // serves as a piece. For A and B the class becomes A, for B and C it becomes R.
        vqArray_tag* array = keep(arrayOf({ first, second }));
        omSetClassOfHeterogeneousArray(array);
        return array;
    }

    static std::vector<COSValue> cellsOf(const std::vector<vqArray_tag*>& arrays)
    {
        // Each pointer becomes a COSValue, a null one included, which is how the missing piece
        // reaches the code under test. The arrays stay with whoever made them.
        return std::vector<COSValue>(arrays.begin(), arrays.end());
    }

    /// concatenationCommonSteps over the arrays, its result kept.
    vqArray_tag* join(const char* name, const std::vector<vqArray_tag*>& arrays)
    {
        // A named local, because the call below reads the values through a bare pointer.
        const std::vector<COSValue> cells = cellsOf(arrays);
        // The result belongs to the caller, hence keep(). Use this helper only where a result is
        // expected; the tests for refused joins call the function directly.
        return keep(concatenationCommonSteps(static_cast<int>(cells.size()), cells.data(), name));
    }

    std::vector<Received> received;

private:
    void spy(const char* name, void (*function)(int, vqArray_tag**, int, vqArray_tag**))
    {
        // The lambda holds this fixture by pointer, so it must not outlive the test; the base
        // TearDown drops the dispatcher it is registered with.
        mdsim::registerBuiltin(*Mdispatcher::pDMain, name,
            [this, function](int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) {
                Received call;
                for (int i = 0; i < nrhs; ++i) {
                    call.arrays.push_back(prhs[i]);
                    call.classes.emplace_back(prhs[i] ? vqGetClassName(prhs[i]) : "null");
                    call.numbers.push_back(vqGetScalar(prhs[i]));
                }
                // Stored before the real built-in runs, so a call that raises is on record too.
                received.push_back(call);
                function(nlhs, plhs, nrhs, prhs);
            });
    }

    std::vector<vqArray_tag*> owned_;
};

TEST_F(HeterogeneousConcatenationTest, PiecesOfOneClassGoToTheBuiltinAsTheyAre)
{
    struct Case {
        const char* what;
        std::vector<vqArray_tag*> arrays;
        // Left empty when the result holds no objects; the element and class checks are then
        // skipped.
        std::vector<std::string> elements;
        bool heterogeneous;
    };
    const Case cases[] = {
        { "two objects of A", { obj("A"), obj("A") }, { "A", "A" }, false },
        { "a leading empty double", { emptyDouble(), obj("A"), obj("A") }, { "A", "A" }, false },
        { "a heterogeneous piece of A", { mixed("A", "B"), obj("A") }, { "A", "B", "A" }, true },
        { "only empty doubles", { emptyDouble(), emptyDouble() }, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record grows over the whole test, so each row starts from an empty one to make the
        // count of one call meaningful.
        received.clear();
        // Taken after the table has built the pieces of every row, so the difference below is due
        // to this join alone.
        const long live = vqsim::liveArrays();
        vqArray_tag* result = join("vertcat", c.arrays);
        ASSERT_EQ(received.size(), 1u);
        // Compares pointers: the built-in must get the caller's own arrays, a leading empty double
        // included, and no copies.
        EXPECT_EQ(received[0].arrays, std::vector<const vqArray_tag*>(c.arrays.begin(), c.arrays.end()));
        EXPECT_TRUE(conversions.empty());
        // mixed("A", "B") is recorded as A, so next to an object of A it counts as a piece of the
        // same class; the result is heterogeneous only because that piece already was.
        EXPECT_EQ(vqIsHeterogeneousArray(result), c.heterogeneous);
        if (!c.elements.empty()) {
            EXPECT_EQ(elementClasses(result), c.elements);
            EXPECT_EQ(recordedClass(result), "A");
        }
        EXPECT_EQ(vqsim::liveArrays(), live + 1) << "only the result is new";
    }
}

TEST_F(HeterogeneousConcatenationTest, MixedPiecesJoinAsTheirCommonClass)
{
    struct Case {
        const char* what;
        std::vector<vqArray_tag*> arrays;
        const char* common;
        std::vector<std::string> elements;
        // Log lines expected from convertObject. For A and the number 5, A decides the hierarchy,
        // so its root R is asked to convert 5 for class A. The fixture's conversion answers a C,
        // the elements become A and C, and their nearest shared class is R.
        std::vector<std::string> conversions;
        // True unless a row says otherwise; the last row does, since its objects are both of class
        // A.
        bool heterogeneous = true;
    };
    const Case cases[] = {
        { "a subclass after its superclass", { obj("A"), obj("B") }, "A", { "A", "B" }, {} },
        { "a superclass after its subclass", { obj("B"), obj("A") }, "A", { "B", "A" }, {} },
        { "siblings below the root", { obj("A"), obj("C") }, "R", { "A", "C" }, {} },
        { "cousins", { obj("B"), obj("D"), obj("C") }, "R", { "B", "D", "C" }, {} },
        { "a double", { obj("A"), number(5) }, "R", { "A", "C" }, { "R.convertObject(A,double 5)" } },
        { "an object of another hierarchy", { obj("A"), obj("X") }, "R", { "A", "C" },
            { "R.convertObject(A,X)" } },
        { "a heterogeneous piece and a sibling", { mixed("A", "B"), obj("C") }, "R", { "A", "B", "C" }, {} },
        { "an empty double inside", { obj("A"), emptyDouble(), obj("A") }, "A", { "A", "A" }, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is static and collects lines from each join, so it is emptied along with the
        // spy's record.
        conversions.clear();
        received.clear();
        // The recorded class of each object piece before the join, with an empty text for anything
        // else, to show afterwards that the caller's arrays were left alone.
        std::vector<std::string> before;
        for (vqArray_tag* array : c.arrays)
            before.push_back(omIsTESK(array) ? recordedClass(array) : "");
        const long live = vqsim::liveArrays();
        vqArray_tag* result = join("vertcat", c.arrays);
        EXPECT_EQ(conversions, c.conversions);
        EXPECT_EQ(recordedClass(result), c.common);
        EXPECT_EQ(elementClasses(result), c.elements);
        EXPECT_EQ(vqIsHeterogeneousArray(result), c.heterogeneous);
        ASSERT_EQ(received.size(), 1u);
        for (std::size_t i = 0; i < c.arrays.size(); ++i) {
            // Here even the empty double is copied, unlike the road for pieces of one class.
            EXPECT_NE(received[0].arrays[i], c.arrays[i]) << "piece " << i << " is a copy";
            // Objects arrive recorded as the common class; an empty double arrives as it is.
            EXPECT_EQ(received[0].classes[i], isArrayEmptyDouble(c.arrays[i]) ? "double" : c.common);
        }
        // Recording the common class changes an array, so it has to happen on the copies. After
        // joining A and C as R, the caller's A must still read A.
        for (std::size_t i = 0; i < c.arrays.size(); ++i)
            EXPECT_EQ(omIsTESK(c.arrays[i]) ? recordedClass(c.arrays[i]) : "", before[i])
                << "the caller's piece " << i;
        // Copies and converted objects are gone by now; the result is still alive because join()
        // keeps it.
        EXPECT_EQ(vqsim::liveArrays(), live + 1) << "only the result is new";
    }
}

TEST_F(HeterogeneousConcatenationTest, TheDominantPieceChoosesTheHierarchy)
{
    vqArray_tag* a = obj("A");
    vqArray_tag* x = obj("X");
    // Puts X above A. Without this, A and X in this order go to A's hierarchy and X is the one
    // converted, as in the table of the test above.
    ASSERT_TRUE(
        objectSystem.setSuperiorTo(named("X")->getDispatcherClassID(), named("A")->getDispatcherClassID()));
    vqArray_tag* result = join("horzcat", { a, x });
    // The dominant X brings in its own root Q, which is called with the class name X and the
    // object of A.
    EXPECT_EQ(conversions, std::vector<std::string> { "Q.convertObject(X,A)" });
    EXPECT_EQ(recordedClass(result), "X");
    EXPECT_EQ(elementClasses(result), (std::vector<std::string> { "X", "X" }));
    // The conversion for Q answers an X, so both elements are of one class and nothing is mixed
    // any more.
    EXPECT_FALSE(vqIsHeterogeneousArray(result));
    EXPECT_EQ(recordedClass(a), "A") << "the caller's array";
}

TEST_F(HeterogeneousConcatenationTest, CatPassesItsDimensionUnchanged)
{
    // Dimension 1 stacks rows, so two 1-by-1 pieces give a 2-by-1 result.
    vqArray_tag* dimension = number(1);
    vqArray_tag* result = join("cat", { dimension, obj("A"), obj("B") });
    ASSERT_EQ(received.size(), 1u);
    // Both pieces arrive recorded as A, the common class of A and B, while the leading dimension
    // stays a double and is neither converted nor counted as a piece.
    EXPECT_EQ(received[0].classes, (std::vector<std::string> { "double", "A", "A" }));
    EXPECT_EQ(received[0].numbers[0], 1);
    // A dimension taken for a piece would show up here as a conversion of double 1.
    EXPECT_TRUE(conversions.empty());
    EXPECT_EQ(vqGetM(result), 2u);
    EXPECT_EQ(vqGetN(result), 1u);
    EXPECT_TRUE(vqIsHeterogeneousArray(result));

    received.clear();
    vqArray_tag* same = join("cat", { dimension, obj("A"), obj("A") });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].arrays[0], dimension) << "the fast path hands over the dimension itself";
    EXPECT_EQ(vqGetM(same), 2u);
}

TEST_F(HeterogeneousConcatenationTest, TheMixinMethodsJoinAlongTheirDimension)
{
    // Calls go through the mixin's method descriptions here, so the wiring from each method to its
    // built-in name is tested along with the join.
    COSClassI* mixin = named("dovrik.mixin.Heterogeneous");
    vqArray_tag* a = obj("A");
    vqArray_tag* b = obj("B");
    const struct {
        const char* name;
        std::vector<vqArray_tag*> inputs;
        // Expected size. Dimension 2 for cat gives the same 1-by-2 shape as horzcat.
        std::size_t m, n;
    } cases[] = {
        { "horzcat", { a, b }, 1, 2 },
        { "vertcat", { a, b }, 2, 1 },
        { "cat", { number(2), a, b }, 1, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COSIterator methods = mixin->getAnyMethod(COSNameID(c.name))->getMethods();
        const COSMethodInfo* method = cosiToMethod(methods.nextElement());
        const std::vector<COSValue> inputs = cellsOf(c.inputs);
        COSValue output;
        // Starts at zero, as for a call that asks for no output; the method still delivers one and
        // has to raise the count to 1.
        int outputCount = 0;
        method->invoke(
            COSGetPublicClient(), outputCount, &output, static_cast<int>(inputs.size()), inputs.data());
        // The array in the output value is the caller's to destroy.
        vqArray_tag* result = keep(pointerValue<vqArray_tag*>(output));
        EXPECT_EQ(outputCount, 1);
        EXPECT_EQ(vqGetM(result), c.m);
        EXPECT_EQ(vqGetN(result), c.n);
        EXPECT_EQ(recordedClass(result), "A");
        EXPECT_TRUE(vqIsHeterogeneousArray(result));
    }
}

TEST_F(HeterogeneousConcatenationTest, RefusedJoinsRaiseAndLeaveNoArrayBehind)
{
    namespace keys = component_DOVRIK::catalog_class;
    // The class ids are read once and captured by value, for the row that sets up the cycle.
    const int a = named("A")->getDispatcherClassID();
    const int c = named("C")->getDispatcherClassID();
    const int x = named("X")->getDispatcherClassID();
    struct Case {
        const char* what;
        // Runs after the row's arrays are built and before the live count is taken, so its own
        // effects are not counted against the join.
        std::function<void()> arrange;
        // A function and not a list, so that a row's arrays are built only when its turn comes.
        std::function<std::vector<vqArray_tag*>()> arrays;
        std::string id;
        std::string message;
        const char* name = "horzcat";
    };
    const std::vector<Case> cases = {
        { "a conversion that is not of the root",
            [] {
                // Answers a double where an object of the hierarchy is needed. The join has taken
                // this array over, so it must destroy it before raising.
                convert = [](const std::string&, const std::string&, const vqArray_tag*) {
                    return vqsim::dbl(7);
                };
            },
            [this] {
                return std::vector { obj("A"), number(5) };
            },
            keys::key_InvalidConversionResult().getName(),
            "Cannot concatenate a value of class 'double' with objects of class 'A': its conversion returned "
            "a "
            "value of class 'double', which is not of their hierarchy." },
        { "a conversion without output",
            [] {
                convert = [](const std::string&, const std::string&, const vqArray_tag*) { return nullptr; };
            },
            [this] {
                return std::vector { obj("A"), number(5) };
            },
            keys::key_NoConversionDefined().getName(),
            "Cannot concatenate a value of class 'double' with objects of class 'A': their hierarchy defines "
            "no "
            "conversion that returns a value." },
        { "a conversion that raises",
            [] {
                // Stays in force for the rows below. None of them gets as far as a conversion; one
                // that did would report this error in place of its own.
                convert = [](const std::string&, const std::string&, const vqArray_tag*) -> vqArray_tag* {
                    vqErrMsgIdAndTxt("test:refused", "%s", "refused");
                };
            },
            [this] {
                // Two objects stand ahead of the number, so whatever was prepared for them must be
                // released when the conversion raises.
                return std::vector { obj("A"), obj("B"), number(5) };
            },
            "test:refused", "refused" },
        { "classes inferior in a cycle",
            [this, a, c, x] {
                // C is set above A, X above C and A above X. Each class is then inferior to
                // another, and no piece is left to dominate.
                objectSystem.setSuperiorTo(c, a);
                objectSystem.setSuperiorTo(x, c);
                objectSystem.setSuperiorTo(a, x);
            },
            [this] {
                return std::vector { obj("A"), obj("C"), obj("X") };
            },
            DOVRIK::dispatcher::precedenceUndecided().getName(),
            "Cannot decide which class takes precedence: every class among the arguments is inferior to "
            "another "
            "one." },
        { "a dominant class outside every hierarchy", [] {},
            [this] {
                // P comes first and dominates, but it has no root to convert the other piece or to
                // define a common class.
                return std::vector { obj("P"), obj("A") };
            },
            keys::key_InvalidHeterogeneousArray().getName(),
            "The array is not a valid heterogeneous array: the class of its first element belongs to no "
            "heterogeneous hierarchy." },
        { "a built-in that refuses the pieces", [] {},
            [this] {
                // One row against two: the 1-by-1 and the 2-by-1 piece belong to one hierarchy and
                // pass the preparation, so the error comes from horzcat itself and the prepared
                // copies must still be freed.
                return std::vector { obj("A"), mixed("B", "C") };
            },
            vq::kErrInvalidArgument,
            "horzcat: The dimensions of the arrays being concatenated are not consistent." },
        { "a missing piece", [] {},
            [this] {
                // The element type is spelled out because it cannot be deduced from a pointer next
                // to nullptr.
                return std::vector<vqArray_tag*> { obj("A"), nullptr };
            },
            vq::kErrInvalidArgument, "horzcat: An input is missing." },
        { "no dispatcher", [] { Mdispatcher::pDMain = nullptr; },
            [this] {
                return std::vector { obj("A"), obj("B") };
            },
            "DOVRIK:UndefinedFunction", "Undefined function 'horzcat'." },
    };
    // Saved because the last row sets the global pointer to null.
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Order matters: build the arrays, change the surroundings, then count. Counting earlier
        // would include the inputs in the difference.
        const std::vector<vqArray_tag*> arrays = row.arrays();
        const std::vector<COSValue> cells = cellsOf(arrays);
        row.arrange();
        const long live = vqsim::liveArrays();
        try {
            vqArray_tag* result
                = concatenationCommonSteps(static_cast<int>(cells.size()), cells.data(), row.name);
            // Does not end the test, so the unexpected result is still destroyed and the count
            // below does not report a second failure.
            ADD_FAILURE() << "no error";
            vqDestroyArray(result);
        } catch (const fl::except::IUserException& error) {
            EXPECT_EQ(error.GetID(), row.id);
            EXPECT_EQ(error.GetMessageTxt(), row.message);
        }
        EXPECT_EQ(vqsim::liveArrays(), live);
        // Restored after each row, so the fixture's TearDown finds the dispatcher in place.
        Mdispatcher::pDMain = dispatcher;
    }
}

TEST_F(HeterogeneousConcatenationTest, FirstNonEmptyArrayAndDominantType)
{
    vqArray_tag* empty = emptyDouble();
    // Has no elements but is of class A, so it does not count as an empty double: the search stops
    // at its index 1 and does not go on to the object at 2.
    vqArray_tag* emptyObjects = keep(omCreateTESKMatrix(0, 0, COSNameID("A")));
    vqArray_tag* a = obj("A");
    const int typeA = named("A")->getDispatcherClassID();
    const struct {
        const char* what;
        std::vector<vqArray_tag*> arrays;
        // Equals the number of arrays when every one is an empty double: 2 for two of them, 0 for
        // none.
        int firstNonEmpty;
        // An object outranks a number on either side of it, so both orders of A and 1 give the id
        // of A.
        int dominant;
    } cases[] = {
        { "none", {}, 0, 0 },
        { "only empty doubles", { empty, empty }, 2, 6 },
        { "an empty object array is no empty double", { empty, emptyObjects, a }, 1, typeA },
        { "an object after a number", { number(1), a }, 0, typeA },
        { "a number after an object", { a, number(1) }, 0, typeA },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<COSValue> cells = cellsOf(c.arrays);
        const int count = static_cast<int>(cells.size());
        EXPECT_EQ(findFirstNonEmptyArray(count, cells.data()), c.firstNonEmpty);
        EXPECT_EQ(getDominantType(count, cells.data()), c.dominant);
    }
}

TEST_F(HeterogeneousConcatenationTest, RunningOutOfMemoryRaisesItAndLeaksNothing)
{
    // Built once, ahead of the sweep, and owned by the fixture. The mix covers the copies for A
    // and B as well as the conversion of 5.
    const std::vector<COSValue> cells = cellsOf({ obj("A"), obj("B"), number(5) });
    // The action destroys its own result, so a run that succeeds leaves nothing behind either.
    testsupport::sweepAllocationFailures({ "mixed concatenation with a conversion", [] {},
        [&cells] { vqDestroyArray(concatenationCommonSteps(3, cells.data(), "vertcat")); },
        [](bool) { return std::string(); } });
}

class ConcatenationWithoutRootConversion : public hettest::HeterogeneousHierarchyTest {
protected:
    // Handle classes, but R gets no convertObject; the fixture reads this while it defines the
    // classes.
    hettest::HierarchyOptions options() const override { return { true, false }; }
};

TEST_F(ConcatenationWithoutRootConversion, APieceThatNeedsConversionHasNone)
{
    // This fixture has no keep(), so both inputs are destroyed by hand at the end.
    vqArray_tag* a = object("A");
    vqArray_tag* five = vqsim::dbl(5);
    const std::vector<COSValue> cells { COSValue(a), COSValue(five) };
    const long live = vqsim::liveArrays();
    // A root without the method gives the same error as a root whose method returns no output.
    expectError<vq::ArrayException>(component_DOVRIK::catalog_class::key_NoConversionDefined().getName(),
        "Cannot concatenate a value of class 'double' with objects of class 'A': their hierarchy defines no "
        "conversion that returns a value.",
        [&] { concatenationCommonSteps(2, cells.data(), "horzcat"); });
    EXPECT_EQ(vqsim::liveArrays(), live);
    vqDestroyArray(a);
    vqDestroyArray(five);
}

} // namespace
