// A value assigned into an array of a heterogeneous class: objects of the hierarchy stay as they
// are, recorded as the array's class; anything else goes through the root's convertObject.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <resource/BaseMsgID.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "sim/vqsim.h"
#include "tests/builtin/HeterogeneousHierarchy.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace tesk;

class HeterogeneousAssignmentTest : public hettest::HeterogeneousHierarchyTest {
protected:
    int typeOf(const char* className) const { return named(className)->getDispatcherClassID(); }
};

TEST_F(HeterogeneousAssignmentTest, AnObjectOfTheHierarchyComesBackSharedAsTheArraysClass)
{
    for (const char* valueClass : { "B", "C", "R" }) {
        SCOPED_TRACE(valueClass);
        vqArray_tag* value = object(valueClass);
        const long live = vqsim::liveArrays();
        vqArray_tag* fitted = omConvertToHeterogeneousLHSType(typeOf("A"), value);
        ASSERT_NE(fitted, nullptr);
        EXPECT_EQ(vqsim::liveArrays(), live + 1);
        EXPECT_TRUE(vqIsShared(fitted));
        EXPECT_EQ(omGetArrayElement(fitted, 0), omGetArrayElement(value, 0));
        EXPECT_EQ(recordedClass(fitted), "A");
        EXPECT_EQ(recordedClass(value), valueClass) << "the value is untouched";
        EXPECT_TRUE(conversions.empty());
        vqDestroyArray(fitted);
        vqDestroyArray(value);
    }
}

TEST_F(HeterogeneousAssignmentTest, AnythingElseGoesThroughTheRootsConversion)
{
    const struct {
        const char* what;
        vqArray_tag* value;
        std::string conversion;
    } cases[] = {
        { "a number", vqsim::dbl(5), "R.convertObject(A,double 5)" },
        { "an object of another hierarchy", object("X"), "R.convertObject(A,X)" },
        { "an object outside every hierarchy", object("P"), "R.convertObject(A,P)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conversions.clear();
        const long live = vqsim::liveArrays();
        vqArray_tag* fitted = omConvertToHeterogeneousLHSType(typeOf("A"), c.value);
        EXPECT_EQ(conversions, std::vector<std::string> { c.conversion });
        ASSERT_NE(fitted, nullptr);
        EXPECT_EQ(vqsim::liveArrays(), live + 1) << "only the converted value is new";
        EXPECT_EQ(elementClasses(fitted), std::vector<std::string> { "C" });
        EXPECT_EQ(recordedClass(fitted), "A");
        vqDestroyArray(fitted);
        vqDestroyArray(c.value);
    }
}

TEST_F(HeterogeneousAssignmentTest, ClassesOutsideEveryHierarchyGetNoConversion)
{
    vqArray_tag* value = vqsim::dbl(5);
    for (const int type : { typeOf("P"), 6, 0, 999 })
        EXPECT_EQ(omConvertToHeterogeneousLHSType(type, value), nullptr) << type;
    EXPECT_EQ(omConvertToHeterogeneousLHSType(typeOf("A"), nullptr), nullptr);
    EXPECT_TRUE(conversions.empty());

    namespace keys = component_DOVRIK::catalog_class;
    const long live = vqsim::liveArrays();
    // The mixin has no root to convert to.
    testsupport::expectError<vq::ArrayException>(keys::key_InvalidHeterogeneousArray().getName(),
        "The array is not a valid heterogeneous array: the class of its first element belongs to no "
        "heterogeneous hierarchy.",
        [&] { omConvertToHeterogeneousLHSType(typeOf("dovrik.mixin.Heterogeneous"), value); });
    convert = [](const std::string&, const std::string&, const vqArray_tag*) { return vqsim::dbl(7); };
    testsupport::expectError<vq::ArrayException>(keys::key_InvalidConversionResult().getName(),
        "Cannot concatenate a value of class 'double' with objects of class 'A': its conversion returned a "
        "value of class 'double', which is not of their hierarchy.",
        [&] { omConvertToHeterogeneousLHSType(typeOf("A"), value); });
    EXPECT_EQ(vqsim::liveArrays(), live);
    vqDestroyArray(value);
}

TEST_F(HeterogeneousAssignmentTest, RunningOutOfMemoryRaisesItAndLeaksNothing)
{
    vqArray_tag* value = vqsim::dbl(5);
    const int type = typeOf("A");
    testsupport::sweepAllocationFailures({ "assignment through the root's conversion", [] {},
        [value, type] { vqDestroyArray(omConvertToHeterogeneousLHSType(type, value)); },
        [](bool) { return std::string(); } });
    vqDestroyArray(value);
}

class WithoutRootConversion : public hettest::HeterogeneousHierarchyTest {
protected:
    hettest::HierarchyOptions options() const override { return { true, false }; }
};

TEST_F(WithoutRootConversion, AValueThatNeedsConversionHasNone)
{
    namespace keys = component_DOVRIK::catalog_class;
    vqArray_tag* value = vqsim::dbl(5);
    const long live = vqsim::liveArrays();
    testsupport::expectError<vq::ArrayException>(keys::key_NoConversionDefined().getName(),
        "Cannot concatenate a value of class 'double' with objects of class 'A': their hierarchy defines no "
        "conversion that returns a value.",
        [&] { omConvertToHeterogeneousLHSType(named("A")->getDispatcherClassID(), value); });
    EXPECT_EQ(vqsim::liveArrays(), live);
    vqDestroyArray(value);
}

} // namespace
