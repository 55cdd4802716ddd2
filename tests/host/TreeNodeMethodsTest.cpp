// TreeNode's methods over trees of the tests' classes: reading the links and the children,
// adding children, inserting siblings and disconnecting, with the errors that change nothing,
// and changes stopped partway by a listener or by running out of memory.
#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSListener.h>
#include <vq/vqError.h>

#include "objects/COSEventDataI.h"
#include "tests/host/TreeClassesTest.h"
#include "tests/support/AllocationSweep.h"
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
    // a would close a cycle but has a parent: the parent is what is reported.
    add(a, { d });
    expectRefused("DOVRIK:connectivity:ObjectAlreadyParented", "The object already has a parent.", [&] {
        call("addChildren", { one(d), one(a) });
    });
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
    // Guards against taking out the elements before the invalid one.
    expectRefused("DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] {
        call("disconnect", { array({ b, dead }) });
    });
    EXPECT_EQ(b->getUp(), p);
}

// Raised by a listener of the tests: a change must pass it on as it is.
struct ListenerFailed { };

// Hears the children its object gets: reads each event's data, as a listener of the
// environment does, and raises when the awaited child comes.
class ChildAddedListener : public COSListenerOp {
public:
    explicit ChildAddedListener(const COSInterface* awaited = nullptr)
        : awaited_(awaited)
    {
    }
    void execute(COSEventData* data) override
    {
        data->releaseUserData(data->getUserData());
        const auto* event = dynamic_cast<COSChildEventData*>(data);
        if (awaited_ && event && static_cast<COSInterface*>(event->getChild()) == awaited_)
            throw ListenerFailed {};
    }

private:
    const COSInterface* awaited_;
};

// The changes that put x and y into p's children [a; b], each as (method, object, position).
struct Change {
    const char* method;
    int object; // 0 p, 1 a, 2 b
    const char* position;
};

constexpr Change kChanges[] = {
    { "addChildren", 0, nullptr },
    { "addChildren", 0, "first" },
    { "insertBefore", 2, nullptr },
    { "insertAfter", 1, nullptr },
    { "insertAfter", 2, nullptr },
};

class ChangeStoppedPartwayTest : public TreeNodeMethodsTest {
protected:
    void SetUp() override
    {
        TreeNodeMethodsTest::SetUp();
        add(p, { a, b });
        x = object("N");
        y = object("N");
    }

    void TearDown() override
    {
        if (listener)
            listener->destroy();
        x = y = COSInterfacePtr();
        TreeNodeMethodsTest::TearDown();
    }

    void listen(const COSInterface* awaited)
    {
        listener = COSListener::createListener(new ChildAddedListener(awaited));
        listener->attach(p, p, COSInterface::getObjectChildAddedEvent());
    }

    /// The inputs of the change, made ahead so that the change alone allocates.
    std::vector<COSValue> inputsOf(const Change& change)
    {
        const COSInterfacePtr objects[] = { p, a, b };
        std::vector<COSValue> inputs { COSValue(one(objects[change.object])), COSValue(array({ x, y })) };
        if (change.position)
            inputs.emplace_back(keep(vqCreateString(change.position)));
        return inputs;
    }

    static std::string nameOf(const Change& change)
    {
        const char* const names[] = { "p", "a", "b" };
        return std::string(change.method) + " on " + names[change.object]
            + (change.position ? std::string(", ") + change.position : "");
    }

    static void run(const Change& change, std::vector<COSValue>& inputs)
    {
        COSValue output;
        int outputCount = 0;
        method("TreeNode", change.method)
            ->invoke(
                COSGetPublicClient(), outputCount, &output, static_cast<int>(inputs.size()), inputs.data());
    }

    /// What is wrong with p's children and the new ones after a change that stopped; "" for nothing.
    std::string unlessAsBefore() const
    {
        if (childrenOf(p) != std::vector<COSInterfacePtr> { a, b } || p->getLastDown() != b
            || b->getLeft() != a || a->getLeft())
            return "p's children changed";
        for (const COSInterfacePtr& added : { x, y })
            if (added->getUp() || added->getLeft() || added->getRight())
                return "a new child is still linked";
        return "";
    }

    COSInterfacePtr x, y;
    COSListener* listener = nullptr;
};

TEST_F(ChangeStoppedPartwayTest, AListenerRaisingAtTheSecondChildLeavesTheTreeAsItWas)
{
    listen(y);
    for (const Change& change : kChanges) {
        SCOPED_TRACE(nameOf(change));
        std::vector<COSValue> inputs = inputsOf(change);
        EXPECT_THROW(run(change, inputs), ListenerFailed);
        EXPECT_EQ(unlessAsBefore(), "");
    }
}

TEST_F(ChangeStoppedPartwayTest, EveryFailedAllocationLeavesTheTreeAsItWas)
{
    listen(nullptr);
    for (const Change& change : kChanges) {
        std::vector<COSValue> inputs = inputsOf(change);
        testsupport::sweepAllocationFailures({ nameOf(change), [] {}, [&] { run(change, inputs); },
            [&](bool raised) -> std::string {
                if (raised)
                    return unlessAsBefore();
                return childrenOf(p).size() == 4 ? "" : "the children are not added";
            } });
    }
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

// Guards against the children's list raising a foreign error, or losing the result, when memory runs out.
TEST_F(HeterogeneousTreeTest, EveryFailedAllocationOfReadingTheChildrenRaisesAndLeaksNothing)
{
    const COSInterfacePtr mixed = object("H1");
    const COSInterfacePtr alike = object("H1");
    const std::vector<COSInterfacePtr> mixedChildren { object("H1"), object("H2") };
    const std::vector<COSInterfacePtr> alikeChildren { object("H1"), object("H1") };
    call("addChildren", { array({ mixed }, "H1"), array(mixedChildren, "H") });
    call("addChildren", { array({ alike }, "H1"), array(alikeChildren, "H1") });
    const struct {
        const char* name;
        COSInterfacePtr root;
        std::vector<COSInterfacePtr> children;
    } cases[] = { { "children of two classes", mixed, mixedChildren },
        { "children of one class", alike, alikeChildren } };
    for (const auto& [name, root, children] : cases) {
        COSValue input(array({ root }, "H1"));
        vqArray_tag* result = nullptr;
        testsupport::sweepAllocationFailures({ name, [] {},
            [&] {
                COSValue output;
                int outputCount = 0;
                method("TreeNode", "getChildren")
                    ->invoke(COSGetPublicClient(), outputCount, &output, 1, &input);
                result = pointerValue<vqArray_tag*>(output);
            },
            [&](bool raised) -> std::string {
                if (raised)
                    return "";
                std::string fault = elementsOf(result) == children ? "" : "the children are wrong";
                vqDestroyArray(result);
                return fault;
            } });
    }
}

} // namespace
