// The host's one-time start-up: the context, the performance commands and the feature switches.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <services/Command.h>
#include <services/Feature.h>
#include <tesk/omInitOpaqueTESKInterface.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueClassMetaData.h"
#include "foundation/COSContextI.h"
#include "foundation/DovrikInterfaceDataI.h"
#include "sim/vqsim.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/NewProcess.h"

namespace tesk {
namespace {

const char* const kFeatures[] = { "ObjectToStructConversion", "isheterogeneous", "TreeConnect" };
const char* const kCommands[] = { "TimeInfoClear", "TimeInfoDisplay" };

TEST(HostStartup, FirstCallStartsTheContextAndRegistersSwitchesAndCommandsOnce)
{
    testsupport::inNewProcess([] {
        for (const char* name : kFeatures)
            ASSERT_EQ(svsim::featureRegistrations(name), 0) << name;
        omInitOpaqueTESKInterface();

        COSContextI* context = COSContextI::igetThreadContext();
        EXPECT_TRUE(context->isInitialized());
        ASSERT_NE(context->getContextData(), nullptr);
        EXPECT_EQ(context->getContextData()->getDestructorDepth(), 0);

        EXPECT_EQ(svIsFeatureEnabled("ObjectToStructConversion"), 1);
        EXPECT_EQ(svIsFeatureEnabled("isheterogeneous"), 0);
        EXPECT_EQ(svIsFeatureEnabled("TreeConnect"), 0);

        const int clears = utsim::timeInfoClears();
        const int displays = utsim::timeInfoDisplays();
        EXPECT_TRUE(svsim::runCommand("TimeInfoClear"));
        EXPECT_EQ(utsim::timeInfoClears(), clears + 1);
        EXPECT_EQ(utsim::timeInfoDisplays(), displays);
        EXPECT_TRUE(svsim::runCommand("TimeInfoDisplay"));
        EXPECT_EQ(utsim::timeInfoDisplays(), displays + 1);
        EXPECT_EQ(utsim::timeInfoClears(), clears + 1);

        // The host switched the conversion off: a second call must not switch it on again.
        ASSERT_TRUE(svsim::setFeature("ObjectToStructConversion", 0));
        omInitOpaqueTESKInterface();
        EXPECT_EQ(svIsFeatureEnabled("ObjectToStructConversion"), 0);
        for (const char* name : kFeatures)
            EXPECT_EQ(svsim::featureRegistrations(name), 1) << name;
        for (const char* name : kCommands)
            EXPECT_EQ(svsim::commandRegistrations(name), 1) << name;
    });
}

TEST(HostStartup, RegistrationsThatRunOutOfMemoryRaiseTheLibrarysError)
{
    testsupport::inNewProcess([] {
        testsupport::sweepAllocationFailures({ "host start-up after the context",
            [] { COSContext::getThreadContext(); }, [] { omInitOpaqueTESKInterface(); },
            [](bool raised) -> std::string {
                if (!raised && svsim::featureRegistrations("TreeConnect") != 1)
                    return "got through without its switches";
                return {};
            } });
    });
}

TEST(HostStartup, TreeConnectSwitchesTheTreeClassesOnAndOff)
{
    omInitOpaqueTESKInterface();
    EXPECT_TRUE(svsim::setFeature("TreeConnect", 1));
    EXPECT_EQ(svIsFeatureEnabled("TreeConnect"), 1);
    EXPECT_TRUE(tesk::COSClassI::isClassCreated(tesk::COSNameID("TreeNode")));
    EXPECT_TRUE(svsim::setFeature("TreeConnect", 0));
    EXPECT_EQ(svIsFeatureEnabled("TreeConnect"), 0);
    EXPECT_FALSE(tesk::COSClassI::isClassCreated(tesk::COSNameID("TreeNode")));
}

class HeterogeneousQueryTest : public testing::Test {
protected:
    void SetUp() override { omInitOpaqueTESKInterface(); }

    /// The query's answer for one value; the value is destroyed.
    static bool isHeterogeneous(vqArray_tag* value)
    {
        vqArray_tag* inputs[1] = { value };
        vqArray_tag* outputs[1] = { nullptr };
        EXPECT_TRUE(svsim::queryFeature("isheterogeneous", 1, outputs, 1, inputs));
        vqDestroyArray(value);
        if (!outputs[0] || outputs[0]->classID() != vqLogicalClass
            || vqGetNumberOfElements(outputs[0]) != 1) {
            ADD_FAILURE() << "no logical scalar";
            return false;
        }
        const bool answer = vqGetLogicals(static_cast<const vqArray_tag*>(outputs[0]))[0];
        vqDestroyArray(outputs[0]);
        return answer;
    }

    static vqArray_tag* flagged(vqArray_tag* array)
    {
        vqSetHeterogeneous(array, true);
        return array;
    }
};

TEST_F(HeterogeneousQueryTest, ArgumentCountsAreCheckedOutputsFirst)
{
    vqArray_tag* value = omCreateTESKMatrix(1, 2, COSNameID());
    vqArray_tag* two[2] = { value, value };
    struct Case {
        int nlhs;
        int nrhs;
        const char* id;
        const char* text;
    } const cases[] = {
        { 2, 0, "DOVRIK:maxlhs", "Too many output arguments." },
        { 2, 1, "DOVRIK:maxlhs", "Too many output arguments." },
        { 1, 2, "DOVRIK:maxrhs", "Too many input arguments." },
        { 1, 0, "DOVRIK:minrhs", "Not enough input arguments." },
        { 0, 0, "DOVRIK:minrhs", "Not enough input arguments." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nlhs) + " out, " + std::to_string(c.nrhs) + " in");
        vqArray_tag* outputs[2] = { nullptr, nullptr };
        testsupport::expectError<vq::ArrayException>(
            c.id, c.text, [&] { svsim::queryFeature("isheterogeneous", c.nlhs, outputs, c.nrhs, two); });
        EXPECT_EQ(outputs[0], nullptr);
    }
    vqDestroyArray(value);
}

TEST_F(HeterogeneousQueryTest, TrueOnlyForAHeterogeneousObjectArray)
{
    EXPECT_TRUE(isHeterogeneous(flagged(omCreateTESKMatrix(1, 2, COSNameID()))));
    EXPECT_FALSE(isHeterogeneous(omCreateTESKMatrix(1, 2, COSNameID())));
    EXPECT_FALSE(
        isHeterogeneous(flagged(omCreateOpaqueMetaDataArray(new OpaqueClassMetaData(COSNameID("handle"))))));
    EXPECT_FALSE(isHeterogeneous(flagged(vqsim::dbl(1))));
}

} // namespace
} // namespace tesk
