// Life states, the lock and the handle flag of objects.
#include <gtest/gtest.h>

#include "objects/COSInterfaceExceptions.h"
#include "sim/TestTreeNode.h"
#include "tests/objects/ObjectTestSupport.h"

namespace tesk::test {
namespace {

// The answer of from() is kept by type: objects of other implementations asked between instances
// of two layouts must still be told apart.
TEST(StateTest, OnlyTheLibrarysOwnObjectsAreInstancesWhateverWasAskedBefore)
{
    Node node("n");
    ValueNode value("v");
    sim::TestTreeNode foreign("f");
    COSInterface* const asked[] = { &node, &foreign, &value, &foreign, &node, &value };
    for (COSInterface* object : asked) {
        COSInterfaceI* expected = object == &foreign ? nullptr : static_cast<COSInterfaceI*>(object);
        EXPECT_EQ(expected, COSInterfaceI::from(object));
    }
    EXPECT_EQ(nullptr, COSInterfaceI::from(nullptr));
}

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
