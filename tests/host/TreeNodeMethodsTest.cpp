// TreeNode's methods over trees of the tests' classes: reading the links and the children,
// adding children, inserting siblings and disconnecting, with the errors that change nothing.
#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <vq/vqError.h>

#include "tests/host/TreeClassesTest.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace treetest;
using testsupport::expectError;

class TreeNodeMethodsTest : public TreeClassesTest {
protected:
    void SetUp() override
    {
        TreeClassesTest::SetUp();
        defineNode("N", { "TreeNode" });
        defineNode("M", { "TreeNode" });
        p = object("N");
        a = object("N");
        b = object("N");
        c = object("N");
        d = object("N");
    }

    void TearDown() override
    {
        p = a = b = c = d = COSInterfacePtr();
        TreeClassesTest::TearDown();
    }

    vqArray_tag* one(const COSInterfacePtr& item) { return array({ item }); }

    void add(const COSInterfacePtr& parent, std::vector<COSInterfacePtr> children)
    {
        call("addChildren", { one(parent), array(children) });
    }

    /// Expects the call to raise the array error of the key's name and to leave p's children.
    template <class Call>
    void expectRefused(const std::string& id, const std::string& text, Call&& call)
    {
        const std::vector<COSInterfacePtr> before = childrenOf(p);
        expectError<vq::ArrayException>(id, text, call);
        EXPECT_EQ(childrenOf(p), before);
    }

    COSInterfacePtr p, a, b, c, d;
};

TEST_F(TreeNodeMethodsTest, LinksOfARootAndALeafAreEmptyArraysOfTheirClass)
{
    for (const char* name : { "getParent", "getFirstChild", "getLastChild", "getNext", "getPrevious" }) {
        SCOPED_TRACE(name);
        const vqArray_tag* result = call(name, { one(p) });
        EXPECT_EQ(vqGetNumberOfElements(result), 0u);
        EXPECT_EQ(recordedClass(result), "N");
    }
    const vqArray_tag* none = call("getChildren", { one(p) });
    EXPECT_EQ(vqGetNumberOfElements(none), 0u);
    EXPECT_EQ(recordedClass(none), "N");
}

TEST_F(TreeNodeMethodsTest, LinksFollowTheTree)
{
    add(p, { a, b, c });
    const struct {
        const char* method;
        COSInterfacePtr from, to;
    } cases[] = {
        { "getParent", b, p },
        { "getFirstChild", p, a },
        { "getLastChild", p, c },
        { "getNext", a, b },
        { "getPrevious", c, b },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.method);
        const vqArray_tag* result = call(row.method, { one(row.from) });
        EXPECT_EQ(elementsOf(result), std::vector<COSInterfacePtr> { row.to });
    }
    const vqArray_tag* children = call("getChildren", { one(p) });
    EXPECT_EQ(vqGetNumberOfDimensions(children), 2u);
    EXPECT_EQ(vqGetDims(children)[0], 3u);
    EXPECT_EQ(vqGetDims(children)[1], 1u);
    EXPECT_EQ(elementsOf(children), (std::vector<COSInterfacePtr> { a, b, c }));
}

TEST_F(TreeNodeMethodsTest, ReadingNeedsALiveObject)
{
    d->destroy(nullptr);
    for (const vqArray_tag* input : { one(d), keep(omCreateTESKEmpty(COSNameID("N"))), keep(vqsim::dbl(1)) })
        for (const char* name : { "getParent", "getChildren" })
            expectError<vq::ArrayException>(
                "DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] { call(name, { input }); });
}

TEST_F(TreeNodeMethodsTest, AddingGoesLastOrFirstInOrder)
{
    add(p, { a, b });
    EXPECT_EQ(childrenOf(p), (std::vector<COSInterfacePtr> { a, b }));
    call("addChildren", { one(p), array({ c, d }), keep(vqCreateString("first")) });
    EXPECT_EQ(childrenOf(p), (std::vector<COSInterfacePtr> { c, d, a, b }));
    const COSInterfacePtr e = object("N");
    call("addChildren", { one(p), one(e), keep(vqCreateString("last")) });
    EXPECT_EQ(childrenOf(p).back(), e);
    // A grandchild's tree is the same tree: its root is p.
    const COSInterfacePtr f = object("N");
    add(a, { f });
    EXPECT_EQ(f->getUp(), a);
    call("addChildren", { one(p), keep(omCreateTESKEmpty(COSNameID("N"))) });
    EXPECT_EQ(childrenOf(p).size(), 5u);
}

TEST_F(TreeNodeMethodsTest, AddingThatIsRefusedChangesNothing)
{
    add(p, { a, b });
    const COSInterfacePtr q = object("N");
    const COSInterfacePtr m = object("M");
    const COSInterfacePtr dead = object("N");
    dead->destroy(nullptr);
    expectRefused("DOVRIK:connectivity:DuplicateObjectsAddChildren",
        "An object appears more than once in the list of children.", [&] {
            call("addChildren", { one(p), array({ c, d, d }) });
        });
    EXPECT_FALSE(c->getUp());
    EXPECT_FALSE(d->getUp());
    expectRefused("DOVRIK:connectivity:DuplicateObjectsAddChildren",
        "An object appears more than once in the list of children.", [&] {
            call("addChildren", { one(p), array({ d, d }), keep(vqCreateString("first")) });
        });
    EXPECT_FALSE(d->getUp());
    for (const char* position : { "middle", "First", "" })
        expectRefused(
            "DOVRIK:connectivity:InvalidThirdArgument", "The third argument must be 'first' or 'last'.", [&] {
                call("addChildren", { one(p), one(c), keep(vqCreateString(position)) });
            });
    expectRefused(
        "DOVRIK:connectivity:InvalidThirdArgument", "The third argument must be 'first' or 'last'.", [&] {
            call("addChildren", { one(p), one(c), nullptr });
        });
    expectRefused(
        "DOVRIK:connectivity:InvalidThirdArgument", "The third argument must be 'first' or 'last'.", [&] {
            call("addChildren", { one(p), one(c), keep(vqsim::dbl(1)) });
        });
    expectRefused("DOVRIK:connectivity:ObjectAlreadyParented", "The object already has a parent.", [&] {
        call("addChildren", { one(q), one(a) });
    });
    expectRefused("DOVRIK:connectivity:NoCyclicTrees", "An object cannot become its own ancestor.", [&] {
        call("addChildren", { one(a), one(p) });
    });
    expectRefused("DOVRIK:connectivity:InvalidHeterogeneousTree",
        "The objects of a tree must share one heterogeneous root class.", [&] {
            call("addChildren", { one(p), array({ c, m }) });
        });
    expectRefused("DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] {
        call("addChildren", { one(p), array({ c, dead }) });
    });
    expectRefused("DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] {
        call("addChildren", { one(dead), one(c) });
    });
    expectRefused("DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] {
        call("addChildren", { one(p), keep(vqsim::dbl(1)) });
    });
    EXPECT_FALSE(c->getUp());
    EXPECT_FALSE(q->getFirstDown());
}

TEST_F(TreeNodeMethodsTest, InsertingPutsSiblingsBeforeOrAfterTheObject)
{
    add(p, { a, b });
    const COSInterfacePtr x = object("N");
    const COSInterfacePtr y = object("N");
    call("insertBefore", { one(a), array({ x, c }) });
    EXPECT_EQ(childrenOf(p), (std::vector<COSInterfacePtr> { x, c, a, b }));
    call("insertAfter", { one(b), one(y) });
    EXPECT_EQ(childrenOf(p), (std::vector<COSInterfacePtr> { x, c, a, b, y }));
    call("insertAfter", { one(x), one(d) });
    EXPECT_EQ(childrenOf(p), (std::vector<COSInterfacePtr> { x, d, c, a, b, y }));
}

TEST_F(TreeNodeMethodsTest, InsertingThatIsRefusedChangesNothing)
{
    add(p, { a, b });
    expectRefused("DOVRIK:connectivity:RequireParentedObject", "The object must have a parent.", [&] {
        call("insertBefore", { one(p), one(c) });
    });
    for (const char* name : { "insertBefore", "insertAfter" }) {
        SCOPED_TRACE(name);
        expectRefused("DOVRIK:connectivity:DuplicateObjectsInsert",
            "An object cannot be inserted more than once.", [&] {
                call(name, { one(a), array({ c, d, c }) });
            });
        EXPECT_FALSE(c->getUp());
        EXPECT_FALSE(d->getUp());
        expectRefused("DOVRIK:connectivity:NoCyclicTrees", "An object cannot become its own ancestor.", [&] {
            call(name, { one(a), one(p) });
        });
        expectRefused("DOVRIK:connectivity:ObjectAlreadyParented", "The object already has a parent.", [&] {
            call(name, { one(a), one(b) });
        });
    }
}

TEST_F(TreeNodeMethodsTest, DisconnectingTakesOutTheSubtree)
{
    add(p, { a, b });
    add(a, { c });
    call("disconnect", { keep(omCreateTESKEmpty(COSNameID("N"))) });
    EXPECT_EQ(childrenOf(p), (std::vector<COSInterfacePtr> { a, b }));
    call("disconnect", { array({ a, d }) });
    EXPECT_EQ(childrenOf(p), std::vector<COSInterfacePtr> { b });
    EXPECT_FALSE(a->getUp());
    EXPECT_EQ(childrenOf(a), std::vector<COSInterfacePtr> { c });
    const COSInterfacePtr dead = object("N");
    dead->destroy(nullptr);
    expectError<vq::ArrayException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
        [&] { call("disconnect", { array({ dead }) }); });
}

TEST_F(TreeNodeMethodsTest, ProtectedFormsWorkAsThePublicOnes)
{
    defineNode("PN", { "ProtectedTreeNode" });
    const COSInterfacePtr root = object("PN");
    const COSInterfacePtr first = object("PN");
    const COSInterfacePtr second = object("PN");
    call("ptdAddChildren", { array({ root }, "PN"), array({ second }, "PN") }, "ProtectedTreeNode");
    call("ptdInsertBefore", { array({ second }, "PN"), array({ first }, "PN") }, "ProtectedTreeNode");
    EXPECT_EQ(elementsOf(call("getChildren", { array({ root }, "PN") }, "ProtectedTreeNode")),
        (std::vector<COSInterfacePtr> { first, second }));
    call("ptdDisconnect", { array({ first }, "PN") }, "ProtectedTreeNode");
    EXPECT_EQ(childrenOf(root), std::vector<COSInterfacePtr> { second });
}

class HeterogeneousTreeTest : public TreeClassesTest {
protected:
    void SetUp() override
    {
        TreeClassesTest::SetUp();
        defineNode("H", { "TreeNode", "dovrik.mixin.Heterogeneous" });
        defineNode("H1", { "H" });
        defineNode("H2", { "H" });
        defineNode("G", { "TreeNode", "dovrik.mixin.Heterogeneous" });
        defineNode("G1", { "G" });
    }
};

TEST_F(HeterogeneousTreeTest, ChildrenOfOneHierarchyGiveAnArrayOfTheirCommonClass)
{
    const COSInterfacePtr root = object("H1");
    const COSInterfacePtr one = object("H1");
    const COSInterfacePtr two = object("H2");
    call("addChildren", { array({ root }, "H1"), array({ one, two }, "H") });
    const vqArray_tag* children = call("getChildren", { array({ root }, "H1") });
    EXPECT_EQ(elementsOf(children), (std::vector<COSInterfacePtr> { one, two }));
    EXPECT_EQ(recordedClass(children), "H");
    EXPECT_TRUE(vqIsHeterogeneousArray(children));
    expectError<vq::ArrayException>("DOVRIK:connectivity:InvalidHeterogeneousTree",
        "The objects of a tree must share one heterogeneous root class.", [&] {
            call("addChildren", { array({ root }, "H1"), array({ object("G1") }, "G1") });
        });
    EXPECT_EQ(childrenOf(root).size(), 2u);
}

} // namespace
