// How objects end: explicit destruction, release of the last reference, and subtrees.
#include <gtest/gtest.h>

#include "tests/objects/ObjectTestSupport.h"

namespace tesk::test {
namespace {

TEST(DestructionTest, ExplicitlyDestroyedObjectStaysUntilItsHolderLetsGo)
{
    auto* raw = new Node("X");
    COSInterfacePtr held(raw);
    raw->destroy(nullptr);
    EXPECT_TRUE(raw->isDestroyed());
    EXPECT_FALSE(wasFreed("X"));
    raw->destroy(nullptr);  // a second destruction does nothing
    EXPECT_EQ(1, raw->getExternalCount());
    held.release();
    EXPECT_TRUE(wasFreed("X"));
}

TEST(DestructionTest, SubtreeGoesLeavesFirstAndTheParentLast)
{
    COSInterfacePtr root = new Node("P");
    auto* a = new Node("A");
    root->addChild(nullptr, a);
    a->addChild(nullptr, new Node("A1"));
    root->addChild(nullptr, new Node("B"));
    freedLog().clear();
    root.release();
    // The leaves of one walk go first; A becomes a leaf only for the next walk.
    EXPECT_EQ((std::vector<std::string> {"A1", "B", "A", "P"}), freedLog());
}

TEST(DestructionTest, DestroyedChildLeavesItsParent)
{
    COSInterfacePtr root = new Node("P");
    auto* a = new Node("A");
    auto* b = new Node("B");
    root->addChild(nullptr, a);
    root->addChild(nullptr, b);
    a->destroy(nullptr);
    EXPECT_TRUE(wasFreed("A"));
    EXPECT_EQ(static_cast<COSInterface*>(b), root->getFirstDown());
    EXPECT_EQ(static_cast<COSInterface*>(b), root->getLastDown());
    EXPECT_EQ(nullptr, b->getLeft());
}

}  // namespace
}  // namespace tesk::test
