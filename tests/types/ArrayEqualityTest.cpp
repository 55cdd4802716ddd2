// Equality of array values: the array library's without a dispatcher, the environment's own
// isequal with one, so that a class can decide for its own arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSGenericClass.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "sim/BuiltinFunctions.h"
#include "sim/vqsim.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reaches the "any" type through two interfaces of one object: any_ compares by the plain rule,
// and nans_, found by dynamic_cast, treats NaNs as equal. This fixture makes no dispatcher; the
// one derived from it does.
class ArrayEqualityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        COSContextI::igetThreadContext();
        any_ = COSDataTypePtrHelper().getObject(anyPointer_);
        ASSERT_NE(any_, nullptr);
        nans_ = dynamic_cast<CompareEqualNans*>(any_);
        ASSERT_NE(nans_, nullptr);
    }

    bool isEqual(const vqArray_tag* a, const vqArray_tag* b) const
    {
        return any_->isEqual(COSValue(a), COSValue(b));
    }
    bool isEqualWithEqualNans(const vqArray_tag* a, const vqArray_tag* b) const
    {
        return nans_->isEqualWithEqualNans(COSValue(a), COSValue(b));
    }

    COSDataTypePtr anyPointer_ { "any" };
    COSDataType* any_ = nullptr;
    CompareEqualNans* nans_ = nullptr;
};

// A null value counts as an empty double, so it equals a 0-by-0 array but not the scalar 0. For
// compare(), 0 means equal, and two NaNs give 2 although neither is smaller or larger.
TEST_F(ArrayEqualityTest, WithoutADispatcherTheArrayLibraryDecides)
{
    vqArray_tag* nan = vqsim::dbl(kNaN);
    vqArray_tag* otherNan = vqsim::dbl(kNaN);
    vqArray_tag* empty = vqCreateDoubleMatrix(0, 0, vqReal);
    // Taken after the three named arrays are made, so the count rises by one for the scalar 0
    // created below; more would mean that a comparison left an array behind.
    const long live = vqsim::liveArrays();
    EXPECT_TRUE(isEqual(nullptr, nullptr));
    EXPECT_TRUE(isEqual(nullptr, empty));
    EXPECT_TRUE(isEqual(empty, nullptr));
    EXPECT_FALSE(isEqual(nullptr, vqsim::dbl(0)));
    EXPECT_FALSE(isEqual(nan, otherNan));
    EXPECT_TRUE(isEqualWithEqualNans(nan, otherNan));
    EXPECT_EQ(any_->compare(COSValue(nan), COSValue(otherNan)), 2);
    EXPECT_EQ(any_->compare(COSValue(empty), COSValue()), 0);
    EXPECT_EQ(vqsim::liveArrays(), live + 1) << "only the 1-by-1 made above is left";
}

// Adds a dispatcher for the life of the fixture, so that the same comparisons go through whatever
// functions a test registers, and a log of the calls in order.
class DispatchedEqualityTest : public ArrayEqualityTest {
protected:
    // A built-in of the name that records its calls and answers as the environment's does.
    void registerRecording(const char* name, void (*body)(int, vqArray_tag**, int, vqArray_tag**))
    {
        // The registered function keeps the name pointer and this, not copies. The tests pass
        // string literals, and the dispatcher scope and the log belong to the same fixture.
        mdsim::registerBuiltin(dispatcher_.dispatcher(), name,
            [this, name, body](int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) {
                calls_.emplace_back(name);
                body(nlhs, plhs, nrhs, prhs);
            });
    }

    mdsim::DispatcherScope dispatcher_;
    std::vector<std::string> calls_;
};

TEST_F(DispatchedEqualityTest, TheEnvironmentsFunctionOfTheNanRuleIsCalled)
{
    registerRecording("isequal", &simbuiltins::isequal);
    registerRecording("isequalwithequalnans", &simbuiltins::isequalwithequalnans);
    // The same array goes in on both sides: isequal must still say false for a NaN, so the
    // comparison may not take a short cut for identical pointers.
    vqArray_tag* nan = vqsim::dbl(kNaN);
    const int arrayLists = vqsim::arrayListDepth();
    const long live = vqsim::liveArrays();

    EXPECT_FALSE(isEqual(nan, nan));
    EXPECT_TRUE(isEqualWithEqualNans(nan, nan));
    EXPECT_TRUE(isEqual(nullptr, nullptr));
    EXPECT_TRUE(isEqual(nullptr, vqCreateDoubleMatrix(0, 0, vqReal)));
    // Pairs with nulls reach the function too, even null against null; no answer is given before
    // the call.
    EXPECT_EQ(calls_, (std::vector<std::string> { "isequal", "isequalwithequalnans", "isequal", "isequal" }));
    EXPECT_EQ(vqsim::arrayListDepth(), arrayLists);
    EXPECT_EQ(vqsim::liveArrays(), live + 1) << "outputs and stand-ins for null freed";
}

// Even an array compared with itself, or null with null, is unequal when neither function is
// registered: the array library does not step in, and no error is raised.
TEST_F(DispatchedEqualityTest, WithNoFunctionToCallTheValuesAreUnequal)
{
    vqArray_tag* one = vqsim::dbl(1);
    EXPECT_FALSE(isEqual(one, one));
    EXPECT_FALSE(isEqualWithEqualNans(nullptr, nullptr));
}

// The first function leaves its output unset and the second returns 0. Neither may count as true,
// though two nulls are equal by the rule of the real functions.
TEST_F(DispatchedEqualityTest, AnOutputOfNoClassOrZeroIsUnequal)
{
    mdsim::registerBuiltin(
        dispatcher_.dispatcher(), "isequal", [](int, vqArray_tag**, int, vqArray_tag**) {});
    mdsim::registerBuiltin(dispatcher_.dispatcher(), "isequalwithequalnans",
        [](int, vqArray_tag** plhs, int, vqArray_tag**) { plhs[0] = vqsim::dbl(0); });
    EXPECT_FALSE(isEqual(nullptr, nullptr));
    EXPECT_FALSE(isEqualWithEqualNans(nullptr, nullptr));
}

// The class needs no properties or methods of its own; its isequal is registered with the
// dispatcher instead.
void noMembers(COSGenericClass*, COSClass*, const COSClient*) { }

TEST_F(DispatchedEqualityTest, AClassDefiningIsequalDecidesForItsArrays)
{
    registerRecording("isequal", &simbuiltins::isequal);
    const char* const className = "EqualityTestPoint";
    COSGenericClass::createNewGenericClass(COSString(className), &noMembers);
    COSClassI* cls = COSClassI::igetClass(COSNameID(className), false);
    ASSERT_NE(cls, nullptr);
    cls->checkClass(true);
    const COSInterfacePtr first = cls->createInstance();
    const COSInterfacePtr second = cls->createInstance();
    vqArray_tag* a = omCreateCOSInterfaceScalar(first);
    vqArray_tag* b = omCreateCOSInterfaceScalar(second);
    ASSERT_STREQ(vqGetClassName(a), className);
    // A 1-by-1 array of the class with no object put in it, compared before the method exists, so
    // the built-in answers and is the first entry in the log.
    vqArray_tag* empty = omCreateTESKMatrix(1, 1, cls->getClassID());
    EXPECT_FALSE(isEqual(a, empty)) << "the built-in tells an object from an empty element";
    vqDestroyArray(empty);

    // Answers true for whatever it is given. The objects a and b are distinct instances, so a true
    // result below shows that the method was asked.
    mdsim::registerMethod(dispatcher_.dispatcher(), className, "isequal",
        [this](int, vqArray_tag** plhs, int nrhs, vqArray_tag**) {
            calls_.emplace_back("method");
            EXPECT_EQ(nrhs, 2);
            plhs[0] = vqCreateLogicalScalar(true);
        });
    EXPECT_TRUE(isEqual(a, b));
    // The object is the second input here and a double the first, and still the method is chosen.
    // Two doubles, on the next line, go to the built-in again.
    EXPECT_TRUE(isEqual(vqsim::dbl(1), b)) << "a method of any input's class";
    EXPECT_FALSE(isEqual(vqsim::dbl(1), vqsim::dbl(2)));
    EXPECT_EQ(calls_, (std::vector<std::string> { "isequal", "method", "method", "isequal" }));
    vqDestroyArray(a);
    vqDestroyArray(b);
}

// The function's error must reach the caller with its identifier and text intact, while the array
// lists and allocation lists opened for the call are closed on the way out.
TEST_F(DispatchedEqualityTest, AnErrorOfTheFunctionPassesAndLeavesTheContextsAsTheyWere)
{
    mdsim::registerBuiltin(dispatcher_.dispatcher(), "isequal", [](int, vqArray_tag**, int, vqArray_tag**) {
        vqsim::dbl(5); // a temporary of the call, freed with its context
        vqErrMsgIdAndTxt("test:isequal", "%s", "cannot compare");
    });
    // Both depths and the number of live arrays are noted before the call, since the exception
    // skips any normal clean-up after it. The two null inputs and the scalar 5 would show as extra
    // arrays if they stayed.
    const int arrayLists = vqsim::arrayListDepth();
    const int allocLists = vqsim::allocListDepth();
    const long live = vqsim::liveArrays();
    testsupport::expectError<vq::ArrayException>(
        "test:isequal", "cannot compare", [&] { isEqual(nullptr, nullptr); });
    EXPECT_EQ(vqsim::arrayListDepth(), arrayLists);
    EXPECT_EQ(vqsim::allocListDepth(), allocLists);
    EXPECT_EQ(vqsim::liveArrays(), live) << "the stand-in for null and the call's temporaries are freed";
}

} // namespace
} // namespace tesk
