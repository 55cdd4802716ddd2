// Object-tree walks (COSIterator and the four walk classes) and the counted
// object reference they hand out.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include <tesk/COSIterator.h>

#include "foundation/TreeIterators.h"
#include "sim/TestTreeNode.h"

namespace tesk {
namespace {

using sim::TestTreeNode;

// A tree of named test nodes, built from (parent, child) pairs in child
// order; a node named with a trailing '*' is not user-visible. The tree
// holds one reference to every node, so the walks alone keep nothing alive.
class Tree {
public:
    Tree(std::initializer_list<std::pair<const char*, const char*>> links)
    {
        for (auto [parent, child] : links)
            node(parent)->appendChild(node(child));
    }

    TestTreeNode* operator[](const std::string& name) { return node(name); }

private:
    TestTreeNode* node(std::string name)
    {
        bool visible = name.empty() || name.back() != '*';
        if (!visible)
            name.pop_back();
        auto found = nodes_.find(name);
        if (found == nodes_.end())
            found = nodes_.emplace(name, TestTreeNode::make(name.c_str(), visible)).first;
        return TestTreeNode::of(found->second);
    }

    std::map<std::string, COSInterfacePtr> nodes_;
};

// The names a walk yields, comma-separated.
std::string namesOf(COSIterator walk)
{
    std::string names;
    while (walk.hasMoreElements()) {
        COSInterfacePtr element = walk.nextElement();
        if (!names.empty())
            names += ",";
        names += element ? TestTreeNode::of(element)->name() : "<null>";
    }
    return names;
}

struct WalkCase {
    const char* label;
    const char* start;
    IteratorType type;
    IteratorDirection direction;
    const char* expected;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.label;
}

// A(B(D), C) with no parent.
Tree smallTree()
{
    return Tree({ { "A", "B" }, { "A", "C" }, { "B", "D" } });
}

class SmallTreeWalk : public testing::TestWithParam<WalkCase> { };

TEST_P(SmallTreeWalk, YieldsItsOrder)
{
    const WalkCase& c = GetParam();
    Tree tree = smallTree();
    EXPECT_EQ(namesOf(COSIterator(tree[c.start], c.type, c.direction)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, SmallTreeWalk,
    testing::Values(WalkCase { "DepthFirst", "A", kDepthFirst, kForwardDirection, "A,B,D,C" },
        WalkCase { "DepthFirstFromInnerNode", "B", kDepthFirst, kForwardDirection, "B,D,C" },
        WalkCase { "BreadthFirst", "A", kBreadthFirst, kForwardDirection, "A,B,C,D" },
        WalkCase { "DepthOnlyDown", "A", kDepthOnly, kForwardDirection, "A,B,D" },
        WalkCase { "DepthOnlyUp", "D", kDepthOnly, static_cast<IteratorDirection>(7), "D,B,A" },
        WalkCase { "BreadthOnlyRight", "B", kBreadthOnly, kForwardDirection, "B,C" },
        WalkCase { "BreadthOnlyLeft", "C", kBreadthOnly, kBackwardDirection, "C,B" },
        WalkCase { "UnknownTypeIsEmpty", "A", static_cast<IteratorType>(4), kForwardDirection, "" },
        WalkCase { "NegativeTypeIsEmpty", "A", static_cast<IteratorType>(-1), kForwardDirection, "" }),
    [](const testing::TestParamInfo<WalkCase>& row) { return std::string(row.param.label); });

TEST(TreeWalk, StartWithParentCoversRightSiblingsAndStopsAtParent)
{
    // P(A(B(D), C), E(F)), X(P): the walks from A end when they climb back to P.
    Tree tree({ { "X", "P" }, { "X", "Y" }, { "P", "A" }, { "P", "E" }, { "A", "B" }, { "A", "C" },
        { "B", "D" }, { "E", "F" } });
    EXPECT_EQ(namesOf(COSIterator(tree["A"], kDepthFirst, kForwardDirection)), "A,B,D,C,E,F");
    EXPECT_EQ(namesOf(COSIterator(tree["A"], kBreadthFirst, kForwardDirection)), "A,E,B,C,F,D");
}

TEST(TreeWalk, BreadthFirstCrossesUnevenBranches)
{
    // A(B(D(H)), C(E, F(G))): level 3 is reached only under B, level 4 only under F.
    Tree tree(
        { { "A", "B" }, { "A", "C" }, { "B", "D" }, { "D", "H" }, { "C", "E" }, { "C", "F" }, { "F", "G" } });
    EXPECT_EQ(namesOf(COSIterator(tree["A"], kBreadthFirst, kForwardDirection)), "A,B,C,D,E,F,H,G");
    EXPECT_EQ(namesOf(COSIterator(tree["A"], kDepthFirst, kForwardDirection)), "A,B,D,H,C,E,F,G");
}

TEST(TreeWalk, NullStartGivesEmptyIterator)
{
    COSIterator walk(nullptr, kDepthFirst, kForwardDirection);
    EXPECT_FALSE(walk.hasMoreElements());
    EXPECT_FALSE(COSIterator().hasMoreElements());
    EXPECT_FALSE(COSIterator(static_cast<EnumerationUtil<COSInterface*>*>(nullptr)).hasMoreElements());
    EXPECT_EQ(walk.nextElement(), nullptr);
}

TEST(TreeWalk, InvisibleNodesArePassedOver)
{
    // A(B*(D), C, E*, F): B's child is reached through B, E is skipped.
    Tree tree({ { "A", "B*" }, { "A", "C" }, { "A", "E*" }, { "A", "F" }, { "B", "D" } });
    EXPECT_EQ(namesOf(COSIterator(tree["A"], kDepthFirst, kForwardDirection)), "A,D,C,F");
    EXPECT_EQ(namesOf(COSIterator(tree["A"], kDepthOnly, kForwardDirection)), "A,D");
    EXPECT_EQ(namesOf(COSIterator(tree["C"], kBreadthOnly, kForwardDirection)), "C,F");
    EXPECT_EQ(namesOf(COSIterator(tree["F"], kBreadthOnly, kBackwardDirection)), "F,C");
    EXPECT_EQ(namesOf(COSIterator(tree["D"], kDepthOnly, kBackwardDirection)), "D,A");
}

TEST(TreeWalk, BreadthFirstPutsChildrenOfInvisibleNodesOnTheirLevel)
{
    // Regression: counting the invisible B as a level lost C after D.
    Tree tree({ { "A", "B*" }, { "A", "C" }, { "B", "D" }, { "D", "G" }, { "C", "H" } });
    EXPECT_EQ(namesOf(COSIterator(tree["A"], kBreadthFirst, kForwardDirection)), "A,D,C,G,H");
}

TEST(TreeWalk, InvisibleStartIsStillWalked)
{
    Tree tree({ { "A*", "B" }, { "A", "C" }, { "B", "D" } });
    EXPECT_EQ(namesOf(COSIterator(tree["A"], kBreadthFirst, kForwardDirection)), "A,B,C,D");
    EXPECT_EQ(namesOf(COSIterator(tree["A"], kDepthFirst, kForwardDirection)), "A,B,D,C");
}

TEST(TreeWalk, ExhaustedWalkKeepsAnsweringNull)
{
    Tree tree = smallTree();
    DepthOnlyIterator walk(tree["B"], false);
    EXPECT_EQ(walk.nextElement(), tree["B"]);
    EXPECT_EQ(walk.nextElement(), tree["D"]);
    EXPECT_FALSE(walk.hasMoreElements());
    EXPECT_EQ(walk.nextElement(), nullptr);
    EXPECT_EQ(walk.nextElement(), nullptr);
    EXPECT_FALSE(walk.hasMoreElements());
}

TEST(TreeWalk, VisibilityFlagReachesEveryLinkCall)
{
    Tree tree = smallTree();
    auto drain = [](EnumerationUtil<COSInterface*>&& walk) {
        while (walk.hasMoreElements())
            walk.nextElement();
    };
    TestTreeNode::VisibleFlagLog& log = TestTreeNode::visibleFlagLog();

    log = {};
    drain(DepthFirstIterator(tree["A"], true));
    drain(BreadthFirstIterator(tree["A"], true));
    drain(DepthOnlyIterator(tree["A"], true));
    drain(BreadthOnlyIterator(tree["B"], kBackwardDirection, true));
    EXPECT_GT(log.withTrue, 0);
    EXPECT_EQ(log.withFalse, 0);

    log = {};
    for (IteratorType type : { kDepthFirst, kDepthOnly, kBreadthFirst, kBreadthOnly })
        namesOf(COSIterator(tree["A"], type, kForwardDirection));
    EXPECT_GT(log.withFalse, 0);
    EXPECT_EQ(log.withTrue, 0);
}

TEST(TreeWalk, WalkHoldsItsObjectsAndCopiesShareIt)
{
    int before = TestTreeNode::liveCount();
    COSIterator walk;
    {
        Tree tree = smallTree();
        walk = COSIterator(tree["A"], kDepthFirst, kForwardDirection);
        EXPECT_EQ(TestTreeNode::of(walk.nextElement())->name(), std::string("A"));
    }
    // The tree is gone, but the walk still holds A (returned last) and B (next).
    COSIterator copy = walk;
    COSInterfacePtr b = copy.nextElement();
    ASSERT_TRUE(b);
    EXPECT_EQ(TestTreeNode::of(b)->name(), std::string("B"));
    // C and D went with the tree, so B ends the walk, which the copy shares.
    EXPECT_FALSE(walk.hasMoreElements());
    b = nullptr;
    walk = COSIterator();
    EXPECT_NE(TestTreeNode::liveCount(), before); // the copy still holds the walk
    copy = COSIterator();
    EXPECT_EQ(TestTreeNode::liveCount(), before);
}

// COSInterfacePtr on a bare counting node.

class InterfacePtrTest : public testing::Test {
protected:
    // Owned by the test: a stack node never deletes itself, so counts stay readable.
    TestTreeNode node { "N" };

    void expectCounts(int external, int internal)
    {
        EXPECT_EQ(node.externalCount(), external);
        EXPECT_EQ(node.internalCount(), internal);
    }
};

TEST_F(InterfacePtrTest, ConstructionAndCopyTakeOneReferenceOfTheirKind)
{
    {
        COSInterfacePtr external(&node);
        COSInterfacePtr internal(&node, kInternalReference);
        expectCounts(1, 1);
        EXPECT_EQ(external.getReferenceType(), kExternalReference);
        EXPECT_EQ(internal.getReferenceType(), kInternalReference);

        COSInterfacePtr copyOfInternal(internal);
        COSInterfacePtr externalCopy(internal, kExternalReference);
        expectCounts(2, 2);
        EXPECT_EQ(copyOfInternal.getReferenceType(), kInternalReference);
        EXPECT_EQ(external, internal); // the kind bit is not part of the identity
        EXPECT_EQ(static_cast<COSInterface*>(internal), &node);
        EXPECT_EQ(&*internal, &node);
        EXPECT_EQ(internal->isUserVisible(), true);
    }
    expectCounts(0, 0);
}

TEST_F(InterfacePtrTest, AssignmentGivesTheOldReferenceBack)
{
    TestTreeNode other { "O" };
    COSInterfacePtr p(&node, kInternalReference);
    COSInterfacePtr q(&other);

    p = q; // takes the source's kind
    expectCounts(0, 0);
    EXPECT_EQ(other.externalCount(), 2);
    EXPECT_EQ(p.getReferenceType(), kExternalReference);

    COSInterfacePtr r(&node, kInternalReference);
    q = static_cast<COSInterface*>(r); // a raw pointer always makes an external reference
    expectCounts(1, 1);
    EXPECT_EQ(q.getReferenceType(), kExternalReference);
    EXPECT_EQ(other.externalCount(), 1);

    q = nullptr;
    expectCounts(0, 1);
    EXPECT_EQ(q, nullptr);
}

TEST_F(InterfacePtrTest, SelfAssignmentKeepsTheObjectAlive)
{
    int before = TestTreeNode::liveCount();
    COSInterfacePtr p = TestTreeNode::make("S");
    COSInterfacePtr& alias = p;
    p = alias;
    p = static_cast<COSInterface*>(alias);
    p = std::move(alias);
    ASSERT_TRUE(p);
    EXPECT_EQ(TestTreeNode::of(p)->externalCount(), 1);
    p.release();
    EXPECT_EQ(TestTreeNode::liveCount(), before);
}

TEST_F(InterfacePtrTest, MoveStealsWithoutTouchingCounts)
{
    COSInterfacePtr p(&node, kInternalReference);
    COSInterfacePtr q(std::move(p));
    expectCounts(0, 1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(q.getReferenceType(), kInternalReference);

    COSInterfacePtr r(&node);
    r = std::move(q); // r's external reference goes back, q's internal one moves in
    expectCounts(0, 1);
    EXPECT_EQ(q, nullptr);
    EXPECT_EQ(r.getReferenceType(), kInternalReference);
}

TEST_F(InterfacePtrTest, NullHoldsNothingAndEqualsNoObject)
{
    COSInterfacePtr none;
    COSInterfacePtr internalNone(nullptr, kInternalReference);
    COSInterfacePtr p(&node);
    EXPECT_FALSE(none);
    EXPECT_FALSE(internalNone);
    EXPECT_EQ(none, internalNone);
    EXPECT_NE(none, p);
    EXPECT_EQ(static_cast<COSInterface*>(internalNone), nullptr);
    COSInterfacePtr copy(none);
    none = internalNone;
    none.release();
    internalNone.setReferenceType(kExternalReference);
    expectCounts(1, 0);
}

TEST_F(InterfacePtrTest, SetReferenceTypeConvertsOnlyWhenTheKindDiffers)
{
    COSInterfacePtr p(&node);
    p.setReferenceType(kExternalReference);
    expectCounts(1, 0);
    p.setReferenceType(kInternalReference);
    expectCounts(0, 1);
    EXPECT_EQ(p.getReferenceType(), kInternalReference);
    p.setReferenceType(kExternalReference);
    expectCounts(1, 0);
    p.release();
    expectCounts(0, 0);
    EXPECT_FALSE(p);
}

// A node whose release of an external reference fails, like a delete method
// raising while the object goes away.
class FailingReleaseNode : public TestTreeNode {
public:
    using TestTreeNode::TestTreeNode;
    void releaseReference() override
    {
        TestTreeNode::releaseReference();
        throw std::runtime_error("release failed");
    }
};

TEST_F(InterfacePtrTest, ReleaseErrorsReachReleaseButNotTheDestructor)
{
    FailingReleaseNode failing { "F" };
    COSInterfacePtr p(&failing);
    EXPECT_THROW(p.release(), std::runtime_error);
    EXPECT_FALSE(p); // emptied before the error, so nothing is given back twice
    EXPECT_EQ(failing.externalCount(), 0);

    EXPECT_NO_THROW({ COSInterfacePtr q(&failing); });
    EXPECT_EQ(failing.externalCount(), 0);
}

} // namespace
} // namespace tesk
