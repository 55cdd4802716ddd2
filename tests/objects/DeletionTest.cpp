// The deletion test that runs when a count falls: who goes, and who stays.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <vq/vq.h>

#include "tests/objects/ObjectTestSupport.h"

namespace tesk::test {
namespace {

/// A parent P (held or not), a child C in it, and whatever a row adds. The
/// row's last action gives back the last reference to C; the test then asks
/// whether C went.
struct Scene {
    Node* parent = new Node("P");
    COSInterfacePtr heldParent;
    COSInterfacePtr grandparent;
    COSInterfacePtr inner;
    void addToParent(COSInterfaceI* child) { parent->addChild(nullptr, COSInterfacePtr(child)); }
};

struct Row {
    const char* name;
    std::function<void(Scene&)> act;
    bool childFreed;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class DeletionTest : public ::testing::TestWithParam<Row> { };

TEST_P(DeletionTest, ReleaseOfTheLastReferenceToTheChild)
{
    const Row& row = GetParam();
    Scene scene;
    row.act(scene);
    EXPECT_EQ(row.childFreed, wasFreed("C"));
    // Tear the rest down through the ordinary roads; everything must go, since
    // an object without parent and without references goes whatever it carries.
    scene.inner.release();
    if (scene.grandparent)
        scene.grandparent.release();
    else if (scene.heldParent)
        scene.heldParent.release();
    else
        scene.parent->destroy(nullptr);
    EXPECT_TRUE(wasFreed("C"));
    EXPECT_TRUE(wasFreed("P"));
}

INSTANTIATE_TEST_SUITE_P(Rows, DeletionTest,
    ::testing::Values(
        Row { "UnreferencedWithoutParent", [](Scene&) { COSInterfacePtr(new Node("C")).release(); }, true },
        Row { "ChildOfParentHeldFromOutside",
            [](Scene& s) {
                s.heldParent = s.parent;
                s.addToParent(new Node("C"));
            },
            false },
        Row { "ChildOfParentThatMayGo", [](Scene& s) { s.addToParent(new Node("C")); }, true },
        Row { "ChildOfChildOfGrandparentHeldFromOutside",
            [](Scene& s) {
                s.grandparent = new Node("G");
                s.grandparent->addChild(nullptr, COSInterfacePtr(s.parent));
                s.addToParent(new Node("C"));
            },
            false },
        Row { "ChildOfParentWithDeletionHold",
            [](Scene& s) {
                s.parent->setDeletionHold(true);
                s.addToParent(new Node("C"));
            },
            false },
        Row { "ChildWithDeletionHold",
            [](Scene& s) {
                auto* child = new Node("C");
                child->setDeletionHold(true);
                s.addToParent(child);
            },
            false },
        Row { "ChildWithCycleScratchCount",
            [](Scene& s) {
                auto* child = new Node("C");
                child->setRootcyc(1);
                s.addToParent(child);
            },
            false },
        Row { "ValueObjectWithInternalReferences",
            [](Scene& s) {
                auto* child = new ValueNode("C");
                s.inner = COSInterfacePtr(child, kInternalReference);
                COSInterfacePtr(child).release();
            },
            false },
        // A handle held internally by something the cycle walk does not
        // reach stays.
        Row { "HandleWithInternalReferencesOnly",
            [](Scene& s) {
                auto* child = new Node("C");
                s.inner = COSInterfacePtr(child, kInternalReference);
                COSInterfacePtr(child).release();
            },
            false },
        Row { "HandleWithInternalReferencesAndCycleScratchCount",
            [](Scene& s) {
                auto* child = new Node("C");
                child->setRootcyc(2);
                s.inner = COSInterfacePtr(child, kInternalReference);
                COSInterfacePtr(child).release();
            },
            false }),
    [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

TEST(DeletionByRootRecordTest, AnUnheldObjectGoesUnlessItsRecordIsRooted)
{
    auto* raw = new Node("R");
    EXPECT_TRUE(raw->okToDeleteWithRR());

    vqArray_tag* array = vqCreateDoubleMatrix(1, 1, vqReal);
    raw->rootToArray(array);
    EXPECT_TRUE(raw->isRooted());
    EXPECT_FALSE(raw->okToDeleteWithRR());
    raw->unrootFromArray(array);
    EXPECT_FALSE(raw->isRooted());
    vqDestroyArray(array);

    COSInterfacePtr held(raw);
    EXPECT_FALSE(raw->okToDeleteWithRR());
}

TEST(DeletionByRootRecordTest, ForcedTestSkipsTheRootRecord)
{
    auto* raw = new Node("F");
    COSInterfacePtr held(raw);
    EXPECT_FALSE(raw->okToDelete(true));
    held.setReferenceType(kInternalReference);
    EXPECT_FALSE(raw->okToDelete(true));
    held.release();
    EXPECT_TRUE(wasFreed("F"));
}

} // namespace
} // namespace tesk::test
