// Reference counts of objects: external, internal and temporary counts, rooting, the live count.
#include <gtest/gtest.h>

#include <vector>

#include <services/Feature.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "tests/objects/ObjectTestSupport.h"
#include "tests/support/NewProcess.h"

namespace tesk::test {
namespace {

TEST(ReferenceCountTest, ObjectHeldByOnePointerIsFreedWithIt)
{
    std::int32_t const liveBefore = COSInterfaceI::getLiveObjectCount();
    const long blocksBefore = utsim::liveBlocks();
    const long recordsBefore = vqsim::liveRootRecords();
    {
        auto* raw = new Node("only");
        COSInterfacePtr held(raw);
        EXPECT_EQ(liveBefore + 1, COSInterfaceI::getLiveObjectCount());
        EXPECT_EQ(1, raw->getExternalCount());
        EXPECT_EQ(0, raw->getTemporaryCount());
    }
    EXPECT_TRUE(wasFreed("only"));
    EXPECT_EQ(liveBefore, COSInterfaceI::getLiveObjectCount());
    EXPECT_EQ(blocksBefore, utsim::liveBlocks());
    EXPECT_EQ(recordsBefore, vqsim::liveRootRecords());
}

TEST(ReferenceCountTest, LiveCountFeatureIsRegisteredOnceAndReportsTheCount)
{
    // The first object of the process registers the feature.
    testsupport::inNewProcess([] {
        EXPECT_EQ(0, svsim::featureRegistrations("teskcount"));
        COSInterfacePtr first(new Node("a"));
        COSInterfacePtr second(new Node("b"));
        EXPECT_EQ(1, svsim::featureRegistrations("teskcount"));

        vqArray_tag* outputs[1] = { nullptr };
        ASSERT_TRUE(svsim::queryFeature("teskcount", 1, outputs));
        ASSERT_NE(nullptr, outputs[0]);
        EXPECT_EQ(static_cast<double>(COSInterfaceI::getLiveObjectCount()),
            *static_cast<const double*>(vqGetData(static_cast<const vqArray_tag*>(outputs[0]))));
        EXPECT_EQ(2.0, *static_cast<const double*>(vqGetData(static_cast<const vqArray_tag*>(outputs[0]))));
        vqDestroyArray(outputs[0]);
    });
}

TEST(ReferenceCountTest, SecondExternalReferenceCountsAsTemporary)
{
    auto* raw = new Node("held");
    COSInterfacePtr first(raw);
    raw->addTempExternalRef(); // one holder only: nothing to count
    EXPECT_EQ(0, raw->getTemporaryCount());
    {
        COSInterfacePtr second(first);
        EXPECT_EQ(2, raw->getExternalCount());
        EXPECT_EQ(1, raw->getTemporaryCount());
    }
    EXPECT_EQ(1, raw->getExternalCount());
    EXPECT_EQ(0, raw->getTemporaryCount());
    EXPECT_FALSE(wasFreed("held"));
}

TEST(ReferenceCountTest, TemporaryCountSaturatesAtItsMaximum)
{
    auto* raw = new Node("popular");
    COSInterfacePtr first(raw);
    std::vector<COSInterfacePtr> copies(5000, first);
    EXPECT_EQ(COSInterfaceI::kMaxTemporaryCount, raw->getTemporaryCount());
    raw->addTempExternalRef();
    EXPECT_EQ(COSInterfaceI::kMaxTemporaryCount, raw->getTemporaryCount());
    copies.clear();
    EXPECT_EQ(0, raw->getTemporaryCount());
    EXPECT_EQ(1, raw->getExternalCount());
    first.release();
    EXPECT_TRUE(wasFreed("popular"));
}

TEST(ReferenceCountTest, RootStateChangesOnlyWhenTheExternalCountLeavesOrReachesZero)
{
    auto* raw = new Node("rooted");
    RootRecordPtr record = raw->getRootRecord();
    COSInterfacePtr a(raw);
    COSInterfacePtr b(a);
    COSInterfacePtr c(a);
    EXPECT_EQ(1, vqsim::rootStateChanges(record));
    EXPECT_TRUE(vqsim::isRootMarked(record));
    b.release();
    c.release();
    EXPECT_EQ(1, vqsim::rootStateChanges(record));

    // An internal holder keeps the object, but only external ones root it.
    COSInterfacePtr inner(raw, kInternalReference);
    a.release();
    EXPECT_EQ(2, vqsim::rootStateChanges(record));
    EXPECT_FALSE(vqsim::isRootMarked(record));
    EXPECT_FALSE(wasFreed("rooted"));

    inner.setReferenceType(kExternalReference);
    EXPECT_EQ(3, vqsim::rootStateChanges(record));
    EXPECT_TRUE(vqsim::isRootMarked(record));
    EXPECT_EQ(1, raw->getExternalCount());
    EXPECT_EQ(0, raw->getInternalCount());
    inner.release();
    EXPECT_TRUE(wasFreed("rooted"));
}

TEST(ReferenceCountTest, KindSwitchToTheHeldKindAndSelfAssignmentChangeNothing)
{
    auto* raw = new Node("self");
    COSInterfacePtr held(raw);
    held.setReferenceType(kExternalReference);
    EXPECT_EQ(1, raw->getExternalCount());
    EXPECT_EQ(0, raw->getInternalCount());

    COSInterfacePtr& alias = held;
    held = alias;
    EXPECT_EQ(1, raw->getExternalCount());
    EXPECT_FALSE(wasFreed("self"));

    held.setReferenceType(kInternalReference);
    EXPECT_EQ(0, raw->getExternalCount());
    EXPECT_EQ(1, raw->getInternalCount());
    held = alias;
    EXPECT_EQ(1, raw->getInternalCount());
    EXPECT_EQ(kInternalReference, held.getReferenceType());
    held.release();
    EXPECT_TRUE(wasFreed("self"));
}

TEST(ReferenceCountTest, InternalReleaseClearsTheTemporaryCountUnlessInhibited)
{
    auto* raw = new Node("inner");
    COSInterfacePtr outer(raw);
    COSInterfacePtr first(raw, kInternalReference);
    COSInterfacePtr second(raw, kInternalReference);
    COSInterfacePtr extra(outer);
    ASSERT_EQ(1, raw->getTemporaryCount());

    RefManager::sInhibitCycleClear = true;
    first.release();
    EXPECT_EQ(1, raw->getTemporaryCount());
    RefManager::sInhibitCycleClear = false;
    second.release();
    EXPECT_EQ(0, raw->getTemporaryCount());
}

using ReferenceCountDeathTest = ::testing::Test;

TEST_F(ReferenceCountDeathTest, GivingBackAReferenceNeverTakenAborts)
{
    auto* raw = new Node("unheld");
    EXPECT_DEATH(raw->releaseReference(), "releaseReference on object .* external count below zero");
    EXPECT_DEATH(raw->externalToInternal(), "externalToInternal on object .* external count below zero");
    EXPECT_DEATH(
        raw->releaseInternalReference(), "releaseInternalReference on object .* internal count below zero");
    EXPECT_DEATH(raw->internalToExternal(), "internalToExternal on object .* internal count below zero");
    delete raw;
}

} // namespace
} // namespace tesk::test
