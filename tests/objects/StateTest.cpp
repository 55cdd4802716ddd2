// Life states, the lock and the handle flag of objects.
#include <gtest/gtest.h>

#include "objects/COSInterfaceExceptions.h"
#include "tests/objects/ObjectTestSupport.h"

namespace tesk::test {
namespace {

TEST(StateTest, NewObjectIsUserVisibleUnlockedUnallocatedAndNew)
{
    Node node("n");
    EXPECT_EQ(COSInterfaceI::kNew, node.getLifeState());
    EXPECT_TRUE(node.isUserVisible());
    EXPECT_FALSE(node.isLocked());
    EXPECT_FALSE(node.isAllocated());
    EXPECT_FALSE(node.isConstructed());
    EXPECT_FALSE(node.isBeingDestroyed());
    EXPECT_TRUE(node.usesCycleDetection());
    EXPECT_EQ(nullptr, node.getClass());
}

TEST(StateTest, ActivateMovesOnlyANewObject)
{
    Node node("n");
    node.activate();
    EXPECT_TRUE(node.isConstructed());
    EXPECT_FALSE(node.isBeingDestroyed());

    node.makeDeleted();
    EXPECT_TRUE(node.isDestroyed());
    EXPECT_TRUE(node.isBeingDestroyed());
    EXPECT_FALSE(node.isConstructed());
    node.activate();
    EXPECT_TRUE(node.isDestroyed());
}

TEST(StateTest, SecondLockRaisesAndLeavesTheStateAsItWas)
{
    Node node("n");
    node.acquireLock();
    std::uint16_t const locked = node.getStateWord();
    EXPECT_THROW(node.acquireLock(), EInterfaceLocked);
    EXPECT_EQ(locked, node.getStateWord());
    EXPECT_TRUE(node.isLocked());
    node.releaseLock();
    EXPECT_FALSE(node.isLocked());
    EXPECT_NO_THROW(node.acquireLock());
}

TEST(StateTest, OnlyValueObjectsKeepAHandleFlag)
{
    Node handle("h");
    handle.setHandle(false);
    EXPECT_TRUE(handle.isHandle());

    ValueNode value("v");
    EXPECT_FALSE(value.isHandle());
    value.setHandle(true);
    EXPECT_TRUE(value.isHandle());
    value.setHandle(false);
    EXPECT_FALSE(value.isHandle());
}

TEST(StateTest, ObjectsWithoutClassAnswerWithoutOne)
{
    Node node("n");
    EXPECT_TRUE(node.isOkToDestroy(nullptr));
    EXPECT_EQ(nullptr, node.copy(nullptr));
    EXPECT_EQ(nullptr, node.getProperty(COSNameID("Anything")));
    EXPECT_FALSE(node.getDynamicProperties().hasMoreElements());
    EXPECT_NO_THROW(node.init());
    EXPECT_NO_THROW(node.reset());
    EXPECT_NO_THROW(node.removeDynamicProperty(COSNameID("Anything")));
    EXPECT_NO_THROW(node.send(nullptr, COSInterfaceI::getObjectBeingDestroyedEvent(), nullptr));
}

} // namespace
} // namespace tesk::test
