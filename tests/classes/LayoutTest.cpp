// The instance layouts: links by connectivity, tree order, visible links and data blocks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <ut/ut.h>

#include <vq/vq.h>

#include "classes/COSCustomConnector.h"
#include "classes/COSInterfaceLayouts.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceExceptions.h"
#include "tests/classes/ClassTestSupport.h"

namespace tesk {
namespace {

/// A layout without a class whose visibility a test may change.
template <class Layout>
class Shown : public Layout {
public:
    // Passes a null class on to the layout, so tests can build nodes without registering anything.
    Shown()
        : Layout(nullptr)
    {
    }
    // The explicit this-> is required: the base depends on the template parameter, so an
    // unqualified name would not be looked up there. There is no counterpart that shows the object
    // again.
    void hide() { this->setUserVisibleBit(false); }
};

using TreeNode = Shown<COSInterfaceSingleData<COSInterfaceIT>>;

COSInterfaceI* instance(COSInterface* object)
{
    return COSInterfaceI::from(object);
}

/// The children of an object from first to last along the right links.
std::vector<COSInterface*> children(COSInterface* parent)
{
    std::vector<COSInterface*> found;
    // The smart pointer holds the current child while its right link is read; a null link ends the
    // walk.
    for (COSInterfacePtr child = parent->getFirstDown(); child; child = child->getRight())
        found.push_back(child);
    return found;
}

/// The same list walked back from the last child along the left links.
std::vector<COSInterface*> childrenBackwards(COSInterface* parent)
{
    std::vector<COSInterface*> found;
    // Each child goes to the front, so the result reads first to last and can be compared directly
    // with children(). The two walks use different links, so a fault in one direction shows.
    for (COSInterfacePtr child = parent->getLastDown(); child; child = child->getLeft())
        found.insert(found.begin(), child);
    return found;
}

TEST(LayoutTest, EachLayoutRecordsItsKind)
{
    struct Row {
        const char* name;
        // A function and not a ready object, so that each layout is created inside its own pass
        // and owned there at once.
        std::function<COSInterfaceI*()> make;
        COSInterfaceI::LayoutKind kind;
    };
    // Leaf and full tree report the same kind: the kind names the sort of links, not whether
    // children are accepted. Value and multi-block wrappers keep the kind of the layout they wrap.
    const Row rows[] = {
        { "none", [] { return makeInstanceLayout<COSInterfaceSingleData<COSInterfaceI>>(nullptr); },
            COSInterfaceI::kNoLinks },
        { "list", [] { return makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIL>>(nullptr); },
            COSInterfaceI::kListLinks },
        { "leaf", [] { return makeInstanceLayout<COSInterfaceSingleData<COSInterfaceITL>>(nullptr); },
            COSInterfaceI::kTreeLinks },
        { "tree", [] { return makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIT>>(nullptr); },
            COSInterfaceI::kTreeLinks },
        { "custom", [] { return makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIC>>(nullptr); },
            COSInterfaceI::kCustomLinks },
        { "multi tree", [] { return makeInstanceLayout<COSInterfaceMultiData<COSInterfaceIT>>(nullptr, 3); },
            COSInterfaceI::kTreeLinks },
        { "value list",
            [] {
                return makeInstanceLayout<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceIL>>>(nullptr);
            },
            COSInterfaceI::kListLinks },
        { "meta object", [] { return new COSInterfaceDynamicData(nullptr, 1); }, COSInterfaceI::kTreeLinks },
    };
    for (const Row& row : rows) {
        COSInterfacePtr object(row.make());
        COSInterfaceI* made = instance(object);
        EXPECT_EQ(row.kind, made->getLayoutKind()) << row.name;
        // Whatever the layout, a new object starts in the same state: new, visible and without
        // links. The custom layout has no class here, hence no connector to ask, and still answers
        // null.
        EXPECT_EQ(COSInterfaceI::kNew, made->getLifeState()) << row.name;
        EXPECT_TRUE(made->isUserVisible()) << row.name;
        EXPECT_EQ(nullptr, made->getUp()) << row.name;
        EXPECT_EQ(nullptr, made->getFirstDown()) << row.name;
    }
}

TEST(LayoutTest, LayoutsWithoutChildrenRefuseThem)
{
    // Three reasons to refuse: no links at all, a leaf that has links only as a child, and custom
    // links without a class to supply a connector.
    for (COSInterfaceI* made : { makeInstanceLayout<COSInterfaceSingleData<COSInterfaceI>>(nullptr),
             makeInstanceLayout<COSInterfaceSingleData<COSInterfaceITL>>(nullptr),
             makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIC>>(nullptr) }) {
        COSInterfacePtr parent(made);
        // A fresh child for each parent, so the final check on its up link says something about
        // this parent alone.
        COSInterfacePtr child(new TreeNode);
        EXPECT_THROW(parent->addChild(nullptr, child), EConnectionRefusedByParent);
        EXPECT_THROW(parent->addChildRightOf(nullptr, child, nullptr), EConnectionRefusedByParent);
        EXPECT_THROW(parent->addChildLeftOf(nullptr, child, nullptr), EConnectionRefusedByParent);
        EXPECT_THROW(parent->removeChild(nullptr, child), ENotChild);
        EXPECT_THROW(made->removeChildDirect(child), ENotChild);
        // A refused addition must not leave the child pointing at the parent that refused it.
        EXPECT_EQ(nullptr, child->getUp());
    }
}

TEST(LayoutTest, ListObjectHoldsOneChildAndNoSiblings)
{
    COSInterfacePtr list(makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIL>>(nullptr));
    COSInterfacePtr first(new TreeNode);
    COSInterfacePtr second(new TreeNode);
    list->addChild(nullptr, first);
    EXPECT_EQ(first, list->getDown());
    // With room for one child, the down, first and last links are the same answer.
    EXPECT_EQ(first, list->getFirstDown());
    EXPECT_EQ(first, list->getLastDown());
    EXPECT_EQ(list, first->getUp());
    EXPECT_EQ(nullptr, list->getLeft());
    // There are no siblings in a list object, so placing a child beside another is refused even
    // though the sibling really is its child.
    EXPECT_THROW(list->addChildRightOf(nullptr, second, first), EConnectionRefusedByParent);

    list->addChild(nullptr, second);
    EXPECT_EQ(second, list->getDown());
    EXPECT_EQ(nullptr, first->getUp()); // a replaced child keeps no link to a parent it may outlive
    list->removeChild(nullptr, first); // no longer the child: nothing happens
    EXPECT_EQ(second, list->getDown());
    list->removeChild(nullptr, second);
    // Removing the current child clears both directions: the list's down link and the child's up
    // link.
    EXPECT_EQ(nullptr, list->getDown());
    EXPECT_EQ(nullptr, second->getUp());
}

TEST(LayoutTest, TreeChildrenKeepTheirOrderBothWays)
{
    COSInterfacePtr parent(new TreeNode);
    COSInterfacePtr a(new TreeNode), b(new TreeNode), c(new TreeNode), d(new TreeNode);
    // The order grows step by step: a, then a b, then c a b, then c a b d. The last two calls show
    // what a null sibling means for each side.
    parent->addChild(nullptr, a);
    parent->addChild(nullptr, b);
    parent->addChildRightOf(nullptr, c, nullptr); // no sibling: first
    parent->addChildLeftOf(nullptr, d, nullptr); // no sibling: last
    const std::vector<COSInterface*> expected = { c, a, b, d };
    EXPECT_EQ(expected, children(parent));
    // The backward walk checks the left links and the last-child end, which a forward walk never
    // touches.
    EXPECT_EQ(expected, childrenBackwards(parent));

    // Adding the child that is already last must leave the order as it is.
    parent->addChild(nullptr, d); // already last
    EXPECT_EQ(expected, children(parent));

    parent->addChildLeftOf(nullptr, d, a); // moved within the parent
    // d was the last child, so the move must also make b the new last child; the backward walk
    // below depends on it.
    EXPECT_EQ((std::vector<COSInterface*> { c, d, a, b }), children(parent));
    EXPECT_EQ((std::vector<COSInterface*> { c, d, a, b }), childrenBackwards(parent));
    // Moves the first child to the end: c d a b becomes d a b c. Both ends of the list change in
    // one call.
    parent->addChildRightOf(nullptr, c, b);
    EXPECT_EQ((std::vector<COSInterface*> { d, a, b, c }), children(parent));
    EXPECT_EQ((std::vector<COSInterface*> { d, a, b, c }), childrenBackwards(parent));
}

TEST(LayoutTest, ChildMovesFromOneParentToAnother)
{
    COSInterfacePtr first(new TreeNode), second(new TreeNode);
    COSInterfacePtr child(new TreeNode), other(new TreeNode);
    first->addChild(nullptr, child);
    first->addChild(nullptr, other);
    // No removal beforehand: adding to a second parent must itself take the child out of the
    // first.
    second->addChild(nullptr, child);
    EXPECT_EQ((std::vector<COSInterface*> { other }), children(first));
    EXPECT_EQ((std::vector<COSInterface*> { child }), children(second));
    EXPECT_EQ(second, child->getUp());
    // The moved child was the left neighbour of this one, so its left link has to be cleared when
    // it becomes the first child.
    EXPECT_EQ(nullptr, other->getLeft());
}

TEST(LayoutTest, RemovingTheOnlyChildEmptiesBothEnds)
{
    COSInterfacePtr parent(new TreeNode);
    COSInterfacePtr child(new TreeNode);
    parent->addChild(nullptr, child);
    parent->removeChild(nullptr, child);
    // With one child, both ends point at it, so both must be reset. Leaving either would keep a
    // link to an object that is no longer a child.
    EXPECT_EQ(nullptr, parent->getFirstDown());
    EXPECT_EQ(nullptr, parent->getLastDown());
    EXPECT_EQ(nullptr, child->getUp());
}

TEST(LayoutTest, TreesRefuseLoopsAndForeignSiblings)
{
    COSInterfacePtr top(new TreeNode), middle(new TreeNode), stranger(new TreeNode);
    COSInterfacePtr other(new TreeNode), child(new TreeNode);
    top->addChild(nullptr, middle);
    // The parent of an object cannot become its child, and an object cannot become its own child.
    // Either would close a loop that walks along the links never leave.
    EXPECT_THROW(middle->addChild(nullptr, top), EConnectionRefusedByParent);
    EXPECT_THROW(top->addChild(nullptr, top), EConnectionRefusedByParent);
    other->addChild(nullptr, stranger);
    // The given sibling belongs to another parent, so it marks no place among the children of top.
    // The call fails before the new child is linked.
    EXPECT_THROW(top->addChildRightOf(nullptr, child, stranger), ENotChild);
    EXPECT_EQ(nullptr, child->getUp());
    // A child without sibling links cannot join a list of children.
    COSInterfacePtr flat(makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIL>>(nullptr));
    EXPECT_THROW(top->addChild(nullptr, flat), EConnectionRefusedByParent);
    // After all the refusals, the one child added at the start is still the only one.
    EXPECT_EQ((std::vector<COSInterface*> { middle }), children(top));
}

TEST(LayoutTest, VisibleLinksPassOverHiddenObjects)
{
    // Kept as typed pointers because hide() exists only on the test type. Only the parent gets a
    // holding pointer of its own; the others depend on their place in the tree.
    auto* parent = new TreeNode;
    COSInterfacePtr held(parent);
    auto* hidden = new TreeNode;
    auto* grandchild = new TreeNode;
    auto* later = new TreeNode;
    parent->addChild(nullptr, hidden);
    hidden->addChild(nullptr, grandchild);
    parent->addChild(nullptr, later);
    hidden->hide();

    // The hidden child is replaced by what lies below it, so its child is the first visible one.
    EXPECT_EQ(grandchild, parent->getVisibleFirstDown(false));
    EXPECT_EQ(later, parent->getVisibleLastDown(true));
    // Upward the hidden parent is skipped as well, and the next visible ancestor answers.
    EXPECT_EQ(parent, grandchild->getVisibleUp(false));
    // The left neighbour is hidden. The answer is null, not the visible grandchild beneath that
    // neighbour.
    EXPECT_EQ(nullptr, later->getVisibleLeft(false));

    // A hidden first child without children ends the descent, whatever follows it.
    grandchild->hide();
    // Nothing in the test holds the grandchild from here on, so it is not used again.
    hidden->removeChild(nullptr, grandchild);
    EXPECT_EQ(nullptr, parent->getVisibleFirstDown(false));
    // Being hidden itself does not stop an object from finding its visible right neighbour.
    EXPECT_EQ(later, hidden->getVisibleRight(false));
}

TEST(LayoutTest, BlocksOfAnObjectWithoutClassAreNone)
{
    COSInterfacePtr multi(makeInstanceLayout<COSInterfaceMultiData<COSInterfaceIT>>(nullptr, 2));
    COSInterfaceI* made = instance(multi);
    int block = 0;
    // Blocks are found by class name through the object's class. With none, the value is dropped,
    // although the object has room for two blocks.
    made->setData(COSNameID("A"), &block);
    EXPECT_EQ(nullptr, made->getData(COSNameID("A")));
    EXPECT_EQ(nullptr, made->getDataAddress(COSNameID("A")));

    auto* meta = new COSInterfaceDynamicData(nullptr, 1);
    COSInterfacePtr heldMeta(meta);
    meta->setData(COSNameID("A"), &block);
    EXPECT_EQ(nullptr, meta->getData(COSNameID("A")));
    // A change to no class is not carried out: the object keeps its one block instead of growing
    // to the four asked for.
    meta->changeClass(nullptr, 4);
    EXPECT_EQ(1u, meta->getBlockCount());
}

TEST(LayoutTest, FailedAllocationLeavesNothingBehind)
{
    // Both counters are read before the first failure, so the final comparison covers the three
    // failed creations together.
    const long blocks = utsim::liveBlocks();
    std::int32_t const live = COSInterfaceI::getLiveObjectCount();
    utsim::failAllocationAfter(1);
    EXPECT_THROW(
        (void)makeInstanceLayout<COSInterfaceMultiData<COSInterfaceIT>>(nullptr, 4), COSOutOfMemoryException);
    // Armed again for the second creation, since each of the two has to meet its own failure.
    utsim::failAllocationAfter(1);
    EXPECT_THROW(
        (void)makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIT>>(nullptr), COSOutOfMemoryException);
    utsim::failAllocationAfter(0);
    // Here the size itself is the problem. With 8-byte pointers, size_t(-1) / 4 blocks need 2^65 -
    // 8 bytes, more than a 64-bit size can hold. The request must end as out of memory and not
    // wrap round to a smaller allocation.
    EXPECT_THROW((void)makeInstanceLayout<COSInterfaceMultiData<COSInterfaceI>>(nullptr, std::size_t(-1) / 4),
        COSOutOfMemoryException);
    // The first count shows that the memory was given back, the second that no object which never
    // came to life is still counted.
    EXPECT_EQ(blocks, utsim::liveBlocks());
    EXPECT_EQ(live, COSInterfaceI::getLiveObjectCount());
}

// With a class: the factories, data blocks by class name, the connector and root records.

/// A connector that keeps one parent for everybody and records what it is asked to insert.
class TestConnector : public COSCustomConnector {
public:
    COSInterface* getUp(COSInterface*) override { return parent; }
    // One field serves as both first and last child, so this connector can show a single child at
    // a time.
    COSInterface* getFirstDown(COSInterface*) override { return firstChild; }
    COSInterface* getLastDown(COSInterface*) override { return firstChild; }
    COSInterface* getLeft(COSInterface*) override { return nullptr; }
    COSInterface* getRight(COSInterface*) override { return nullptr; }
    void insert(COSInterface* into, COSInterface* child, COSInterface* after) override
    {
        // The neighbour is recorded but does not affect the position: the latest inserted child
        // simply becomes the one reported.
        inserted.push_back({ into, child, after });
        firstChild = child;
    }
    void remove(COSInterface*, COSInterface* child) override
    {
        // Removing any child but the one currently reported changes nothing.
        if (child == firstChild)
            firstChild = nullptr;
    }
    void setLeft(COSInterface*, COSInterface*) override { }
    void setRight(COSInterface*, COSInterface*) override { }
    // Up links are ignored, so the parent answered is the one the test assigned, whatever was
    // inserted.
    void setUp(COSInterface*, COSInterface*) override { }

    struct Insertion {
        COSInterface* parent;
        COSInterface* child;
        // The child after which the new one goes, that is, its left neighbour; null if there is
        // none.
        COSInterface* after;
    };
    COSInterface* parent = nullptr;
    COSInterface* firstChild = nullptr;
    std::vector<Insertion> inserted;
};

// A class definition whose answers come from plain fields. The tests set them through makeClass
// before the class is registered.
class LayoutInfo : public classtest::TestClassInfo {
public:
    using TestClassInfo::TestClassInfo;
    COSCustomConnector* getCustomConnector() override { return connector; }
    bool usesRootRecords() const override { return rootRecords; }
    MemberAccess getConnectAccess() const override { return connectAccess; }

    COSCustomConnector* connector = nullptr;
    bool rootRecords = false;
    MemberAccess connectAccess = kPublicAccess;
};

/// One event as the sending object handed it over.
struct SentEvent {
    COSInterface* sender;
    std::string name;
    COSInterface* source;
    COSInterface* child;
    std::string eventClass;
    const COSClient* client;

    // Compares all six fields, so an event with the right name but the wrong sender, source or
    // client still fails a test. Pointers are compared by address.
    friend bool operator==(const SentEvent&, const SentEvent&) = default;
};

// Lets a failed check show the events in readable form. It leaves out the client and the event
// class, so two events that differ only there print alike.
std::ostream& operator<<(std::ostream& out, const SentEvent& event)
{
    return out << event.name << " from " << event.sender << " for " << event.child;
}

/// A tree object of a class that logs what it sends instead of looking for listeners.
class Sender : public COSInterfaceSingleData<COSInterfaceIT> {
public:
    // The log is shared by all senders of a test, which is what makes the order of events between
    // different objects visible. It must outlive them, so tests declare it before the objects.
    Sender(COSClassI* cls, std::vector<SentEvent>* log)
        : COSInterfaceSingleData(cls)
        , log_(log)
    {
    }

    void send(const COSClient* client, COSNameID event, COSEventData* data) override
    {
        auto* childData = dynamic_cast<COSChildEventDataI*>(data);
        // A failed ASSERT only returns from this method. The test itself goes on and then fails on
        // the entry absent from the log.
        ASSERT_NE(nullptr, childData);
        EXPECT_EQ(event, childData->getEventID());
        // Sender and source are logged separately, because the object that sends an event and the
        // source named in its data could differ.
        log_->push_back({ this, event.getText(), childData->getSource(), childData->getChild(),
            childData->getEventClassID().getText(), client });
    }

private:
    std::vector<SentEvent>* log_;
};

class LayoutWithClassTest : public classtest::ClassTestBase {
protected:
    // Does not check the class after adding it; tests that fill the superclass data table call
    // checkClass(true) themselves first.
    COSClassI* makeClass(const char* name, std::function<void(LayoutInfo&)> adjust = nullptr)
    {
        auto* info = new LayoutInfo(name, &record);
        if (adjust)
            adjust(*info);
        return addGlobal(info);
    }
    /// A bare instance of the class's own layout, allocated and constructed.
    static COSInterfacePtr makeInstance(COSClassI* cls)
    {
        // The order matters: obtain the empty layout, give it its data, then activate it. The
        // factories alone return objects without data, as the factory test shows.
        COSInterfacePtr object = cls->getInstanceInterface();
        cls->allocateInstance(object);
        object->activate();
        return object;
    }

    // Collects the data blocks freed by the classes made here, which lets tests see when an
    // object's data really goes.
    classtest::ClassRecord record;
};

template <class Layout>
bool isLayout(COSInterfaceI* object)
{
    return dynamic_cast<Layout*>(object) != nullptr;
}

TEST_F(LayoutWithClassTest, EachFactoryMakesItsLayout)
{
    COSClassI* cls = makeClass("Factories");
    struct Row {
        const char* name;
        // A pointer to a member function, so one loop can call all the factories on the same
        // class.
        COSClassI::LayoutFactory factory;
        bool (*isExpectedLayout)(COSInterfaceI*);
        COSInterfaceI::LayoutKind kind;
        bool value;
    };
    using I = COSInterfaceI;
    // Eighteen rows: five link forms with a single block and four with several, each as handle and
    // as value. Leaf links exist only in the single-block form.
    const Row rows[] = {
        { "SingleData", &COSClassI::getInterfaceSingleData, isLayout<COSInterfaceSingleData<I>>, I::kNoLinks,
            false },
        { "SingleDataV", &COSClassI::getInterfaceSingleDataV,
            isLayout<COSInterfaceIV<COSInterfaceSingleData<I>>>, I::kNoLinks, true },
        { "SingleDataIL", &COSClassI::getInterfaceSingleDataIL,
            isLayout<COSInterfaceSingleData<COSInterfaceIL>>, I::kListLinks, false },
        { "SingleDataILV", &COSClassI::getInterfaceSingleDataILV,
            isLayout<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceIL>>>, I::kListLinks, true },
        { "SingleDataITL", &COSClassI::getInterfaceSingleDataITL,
            isLayout<COSInterfaceSingleData<COSInterfaceITL>>, I::kTreeLinks, false },
        { "SingleDataITLV", &COSClassI::getInterfaceSingleDataITLV,
            isLayout<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceITL>>>, I::kTreeLinks, true },
        { "SingleDataIT", &COSClassI::getInterfaceSingleDataIT,
            isLayout<COSInterfaceSingleData<COSInterfaceIT>>, I::kTreeLinks, false },
        { "SingleDataITV", &COSClassI::getInterfaceSingleDataITV,
            isLayout<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceIT>>>, I::kTreeLinks, true },
        { "SingleDataIC", &COSClassI::getInterfaceSingleDataIC,
            isLayout<COSInterfaceSingleData<COSInterfaceIC>>, I::kCustomLinks, false },
        { "SingleDataICV", &COSClassI::getInterfaceSingleDataICV,
            isLayout<COSInterfaceIV<COSInterfaceSingleData<COSInterfaceIC>>>, I::kCustomLinks, true },
        { "MultiData", &COSClassI::getInterfaceMultiData, isLayout<COSInterfaceMultiData<I>>, I::kNoLinks,
            false },
        { "MultiDataV", &COSClassI::getInterfaceMultiDataV,
            isLayout<COSInterfaceIV<COSInterfaceMultiData<I>>>, I::kNoLinks, true },
        { "MultiDataIL", &COSClassI::getInterfaceMultiDataIL, isLayout<COSInterfaceMultiData<COSInterfaceIL>>,
            I::kListLinks, false },
        { "MultiDataILV", &COSClassI::getInterfaceMultiDataILV,
            isLayout<COSInterfaceIV<COSInterfaceMultiData<COSInterfaceIL>>>, I::kListLinks, true },
        { "MultiDataIT", &COSClassI::getInterfaceMultiDataIT, isLayout<COSInterfaceMultiData<COSInterfaceIT>>,
            I::kTreeLinks, false },
        { "MultiDataITV", &COSClassI::getInterfaceMultiDataITV,
            isLayout<COSInterfaceIV<COSInterfaceMultiData<COSInterfaceIT>>>, I::kTreeLinks, true },
        { "MultiDataIC", &COSClassI::getInterfaceMultiDataIC, isLayout<COSInterfaceMultiData<COSInterfaceIC>>,
            I::kCustomLinks, false },
        { "MultiDataICV", &COSClassI::getInterfaceMultiDataICV,
            isLayout<COSInterfaceIV<COSInterfaceMultiData<COSInterfaceIC>>>, I::kCustomLinks, true },
    };
    for (const Row& row : rows) {
        // The inner parentheses are required, since a call binds more tightly than the ->*
        // operator.
        COSInterfaceI* made = (cls->*row.factory)();
        COSInterfacePtr held(made);
        EXPECT_TRUE(row.isExpectedLayout(made)) << row.name;
        EXPECT_EQ(row.kind, made->getLayoutKind()) << row.name;
        EXPECT_EQ(!row.value, made->isHandle()) << row.name;
        EXPECT_EQ(cls, made->getClass()) << row.name;
        // Factories create only the shell; data comes later through allocateInstance.
        EXPECT_FALSE(made->isAllocated()) << row.name;
    }
}

TEST_F(LayoutWithClassTest, MultiBlockDataFollowsTheSuperclassDataTable)
{
    COSClassI* cls = makeClass("Blocks");
    cls->checkClass(true);
    const COSNameID base("Base"), mixin("Mixin"), stranger("Stranger");
    // The class's own block is number 0, so the first block of a superclass gets number 1. The
    // next entry relies on that number.
    ASSERT_EQ(1, cls->addSuperclassDataInfo(base, false, 0, 0, true, true));
    // This one has no block of its own: its data lies in block 1, starting 8 bytes in.
    cls->addSuperclassDataInfo(mixin, true, 1, 8, false, true);
    COSInterfacePtr object(cls->getInterfaceMultiDataIT());
    COSInterfaceI* made = instance(object);

    // Blocks not allocated yet: no address plus an offset.
    EXPECT_EQ(nullptr, made->getData(base));
    EXPECT_EQ(nullptr, made->getData(mixin));

    // Sixteen bytes, so that offset 8 still lies inside the buffer. No memory of the class is
    // involved.
    alignas(8) char shared[16] = {};
    made->setData(base, shared);
    EXPECT_EQ(shared, made->getData(base));
    // Setting the base block is enough for the sharing class to find its data: same block plus 8.
    EXPECT_EQ(shared + 8, made->getData(mixin));
    ASSERT_NE(nullptr, made->getDataAddress(base));
    EXPECT_EQ(shared, *made->getDataAddress(base));
    // Only the class that owns a block has a slot whose address can be given out. A class that
    // shares one gets its data but no slot.
    EXPECT_EQ(nullptr, made->getDataAddress(mixin));

    // A class that is no part of the hierarchy has no block at all.
    EXPECT_EQ(nullptr, made->getData(stranger));
    EXPECT_EQ(nullptr, made->getDataAddress(stranger));
    // Storing under an unrelated name must be ignored and not land in some block; the base data is
    // checked afterwards.
    made->setData(stranger, shared);
    EXPECT_EQ(shared, made->getData(base));
    // The buffer lives on the stack, so the object must not still point at it when it goes.
    made->setData(base, nullptr);
}

// Guards against a property of an unrelated class reading the one block of an object as its own.
TEST_F(LayoutWithClassTest, SingleBlockAnswersOnlyTheClassesThatKeepTheirDataInIt)
{
    COSClassI* cls = makeClass("Single");
    cls->checkClass(true);
    const COSNameID own("Single"), sharing("Sharing"), stranger("Stranger");
    // Shares block 0, the only one, at offset 8.
    cls->addSuperclassDataInfo(sharing, true, 0, 8, false, true);
    COSInterfacePtr object(cls->getInterfaceSingleDataIT());
    COSInterfaceI* made = instance(object);

    alignas(8) char block[16] = {};
    made->setData(stranger, block);
    EXPECT_EQ(nullptr, made->getData(own)) << "a stranger stores nothing";
    made->setData(own, block);
    EXPECT_EQ(block, made->getData(own));
    // The same rule as with several blocks: the offset is added to the shared block, and there is
    // no slot address for the sharing class.
    EXPECT_EQ(block + 8, made->getData(sharing));
    ASSERT_NE(nullptr, made->getDataAddress(own));
    EXPECT_EQ(block, *made->getDataAddress(own));
    EXPECT_EQ(nullptr, made->getDataAddress(sharing));
    // A default-made name is treated like that of an unrelated class.
    for (const COSNameID& name : { stranger, COSNameID() }) {
        EXPECT_EQ(nullptr, made->getData(name));
        EXPECT_EQ(nullptr, made->getDataAddress(name));
    }
    // Takes the stack buffer back out before the object is released.
    made->setData(own, nullptr);

    // Without a class no name reaches the block.
    COSInterfacePtr bare(makeInstanceLayout<COSInterfaceSingleData<COSInterfaceI>>(nullptr));
    // Uses the very name that worked above, so it is the lack of a class that makes the
    // difference.
    instance(bare)->setData(own, block);
    EXPECT_EQ(nullptr, instance(bare)->getData(own));
}

TEST_F(LayoutWithClassTest, MetaObjectBlocksMoveWithItsClass)
{
    COSClassI* first = makeClass("FirstMeta");
    COSClassI* second = makeClass("SecondMeta");
    first->checkClass(true);
    second->checkClass(true);
    const COSNameID shared("SharedPart");
    first->addSuperclassDataInfo(shared, false, 0, 0, true, true); // block 1 of first
    second->addSuperclassDataInfo(COSNameID("Other"), false, 0, 0, true, true);
    second->addSuperclassDataInfo(shared, false, 0, 0, true, true); // block 2 of second

    // Two blocks at this point: number 0 for the class itself and number 1 for the shared part.
    auto* meta = new COSInterfaceDynamicData(first, first->getNumberOfDataClasses());
    COSInterfacePtr held(meta);
    int own = 0, part = 0;
    meta->setData(first->getClassID(), &own);
    meta->setData(shared, &part);
    // Meta objects give out no slot address, even for a block that is set. Such an address would
    // not stay valid across a change of class that rearranges the blocks.
    EXPECT_EQ(nullptr, meta->getDataAddress(shared));

    // Blocks are matched by class name and not by position: the shared part moves from block 1 of
    // the first class to block 2 of the second.
    meta->changeClass(second, second->getNumberOfDataClasses());
    EXPECT_EQ(second, meta->getClass());
    // The second class itself, "Other" and the shared part.
    EXPECT_EQ(3u, meta->getBlockCount());
    EXPECT_EQ(&part, meta->getData(shared));
    // The first class's own block has no place in the second class.
    EXPECT_EQ(nullptr, meta->getData(second->getClassID()));
    EXPECT_EQ(nullptr, meta->getData(first->getClassID()));
    // The remaining pointer leads to a local variable of this test and is cleared before the
    // object ends. The other local went out with the first class's block.
    meta->setData(shared, nullptr);
    // Let the object go as an object of no class: these classes own no blocks of it.
    meta->makeDeleted();
}

TEST_F(LayoutWithClassTest, LastReleaseFreesTheDataThroughTheClass)
{
    COSClassI* cls = makeClass("Freed");
    cls->checkClass(true); // its member lists are objects too
    // Taken after the class check, because the objects the check creates would otherwise count as
    // left over at the end.
    std::int32_t const live = COSInterfaceI::getLiveObjectCount();
    COSInterfacePtr object = makeInstance(cls);
    COSInterfaceI* made = instance(object);
    EXPECT_TRUE(made->isAllocated());
    EXPECT_EQ(1u, cls->getInstanceCount());
    // Read while the object is alive: after the release below, neither the object nor its data may
    // be touched.
    void* block = made->getData(cls->getClassID());
    ASSERT_NE(nullptr, block);

    object.release();
    // Comparing the full list shows that the block was freed exactly once and that nothing else
    // was freed with it.
    EXPECT_EQ((std::vector<void*> { block }), record.freedBlocks);
    EXPECT_EQ(0u, cls->getInstanceCount());
    EXPECT_EQ(live, COSInterfaceI::getLiveObjectCount());
}

TEST_F(LayoutWithClassTest, CustomLayoutAsksTheConnector)
{
    TestConnector connector;
    COSClassI* cls = makeClass("Connected", [&](LayoutInfo& info) {
        info.connectivity = kCustomConnectivity;
        info.connector = &connector;
    });
    COSInterfacePtr parent = makeInstance(cls);
    COSInterfacePtr child = makeInstance(cls);
    ASSERT_EQ(COSInterfaceI::kCustomLinks, instance(parent)->getLayoutKind());

    // Set only after both objects exist. From here on each object asking for its parent gets this
    // answer, the parent itself included.
    connector.parent = parent;
    EXPECT_EQ(parent, child->getUp());
    EXPECT_TRUE(instance(child)->isThereAParent());
    // Passes through the connector as insert(parent, child, after). The neighbour is the last
    // child at that moment, and there is none yet.
    parent->addChild(nullptr, child);
    ASSERT_EQ(1u, connector.inserted.size());
    EXPECT_EQ(static_cast<COSInterface*>(parent), connector.inserted[0].parent);
    EXPECT_EQ(static_cast<COSInterface*>(child), connector.inserted[0].child);
    EXPECT_EQ(nullptr, connector.inserted[0].after);
    EXPECT_EQ(child, parent->getFirstDown());
    EXPECT_EQ(child, parent->getDown());
    // Goes to the connector's remove, which clears the child it reports.
    parent->removeChild(nullptr, child);
    EXPECT_EQ(nullptr, parent->getFirstDown());
    // The connector must not keep naming a parent while the objects are being released.
    connector.parent = nullptr;
}

TEST_F(LayoutWithClassTest, ObjectsOfRootRecordClassesGoWhenTheirRecordIsNotRooted)
{
    // Switched on before the class is made, since a class uses root records only if the array
    // library does too.
    vqsim::setUseRootRecord(true);
    COSClassI* cls = makeClass("Rooted", [](LayoutInfo& info) { info.rootRecords = true; });
    COSInterfacePtr object = makeInstance(cls);
    COSInterfaceI* made = instance(object);
    // The rest of the test makes sense only if the record, and not a plain reference count,
    // decides when the object goes.
    ASSERT_FALSE(made->usesCycleDetection());

    vqArray_tag* array = vqCreateDoubleMatrix(1, 1, vqReal);
    made->rootToArray(array);
    // Gives up the last pointer the test holds. The array's root alone keeps the object, which is
    // why the raw pointer is still valid on the next lines.
    object.release();
    EXPECT_TRUE(record.freedBlocks.empty()); // still rooted to the array

    // The object is held again before the array lets go, so that it survives unrooting and ends at
    // the release that follows.
    object = made;
    made->unrootFromArray(array);
    object.release();
    EXPECT_EQ(1u, record.freedBlocks.size());
    // Destroyed only after the object was unrooted from it.
    vqDestroyArray(array);
    vqsim::setUseRootRecord(false);
}

TEST_F(LayoutWithClassTest, TreeOrderAndTheChildEventsItSends)
{
    COSClassI* cls = makeClass("Branching", [](LayoutInfo& info) { info.connectivity = kTreeConnectivity; });
    std::vector<SentEvent> log;
    // Built directly and not through a factory, because the test needs its own logging subclass.
    auto make = [&] { return COSInterfacePtr(new Sender(cls, &log)); };
    COSInterfacePtr parent = make(), other = make();
    COSInterfacePtr a = make(), b = make(), c = make(), x = make(), y = make();
    const COSClient* own = cls->getClient();
    // The calls below pass a null client, yet the events are expected to carry the class's own
    // client, with the parent as both sender and source.
    auto added = [&](COSInterface* from, COSInterface* child) {
        return SentEvent { from, "ObjectChildAdded", from, child, "event.ChildEvent", own };
    };
    auto removed = [&](COSInterface* from, COSInterface* child) {
        return SentEvent { from, "ObjectChildRemoved", from, child, "event.ChildEvent", own };
    };

    parent->addChild(nullptr, a);
    parent->addChild(nullptr, b);
    parent->addChild(nullptr, c);
    EXPECT_EQ(a, parent->getFirstDown());
    EXPECT_EQ(c, parent->getLastDown());
    EXPECT_EQ((std::vector<SentEvent> { added(parent, a), added(parent, b), added(parent, c) }), log);

    log.clear();
    // Neither this call nor the move after it changes who the parent is, so no event may be sent.
    // The move turns a b c into a c b.
    parent->addChild(nullptr, c); // already the last child
    parent->addChildRightOf(nullptr, b, c); // a move within the parent
    EXPECT_EQ((std::vector<COSInterface*> { a, c, b }), children(parent));
    EXPECT_EQ((std::vector<COSInterface*> { a, c, b }), childrenBackwards(parent));
    // The macro evaluates the streamed message only on failure, so front() is never called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();

    // Null siblings again: right of nothing means first, left of nothing means last, giving x a c
    // b y.
    parent->addChildRightOf(nullptr, x, nullptr);
    parent->addChildLeftOf(nullptr, y, nullptr);
    EXPECT_EQ((std::vector<COSInterface*> { x, a, c, b, y }), children(parent));
    EXPECT_EQ((std::vector<COSInterface*> { x, a, c, b, y }), childrenBackwards(parent));

    // To another parent: the old parent announces the removal, then the new one the addition.
    log.clear();
    other->addChild(nullptr, c);
    // The shared log proves the order across two objects: a listener hears that the child has left
    // before it hears where it went.
    EXPECT_EQ((std::vector<SentEvent> { removed(parent, c), added(other, c) }), log);
    // c stood between a and b, so the removal has to join those two again; walked backwards to
    // check the left links.
    EXPECT_EQ((std::vector<COSInterface*> { x, a, b, y }), childrenBackwards(parent));

    log.clear();
    other->removeChild(nullptr, c);
    EXPECT_EQ((std::vector<SentEvent> { removed(other, c) }), log);
    EXPECT_EQ(nullptr, other->getFirstDown());
    EXPECT_EQ(nullptr, other->getLastDown());
    EXPECT_EQ(nullptr, c->getUp());
}

TEST_F(LayoutWithClassTest, ParentBeingDestroyedAnnouncesEachChildOnce)
{
    COSClassI* cls = makeClass("Falling", [](LayoutInfo& info) { info.connectivity = kTreeConnectivity; });
    std::vector<SentEvent> log;
    COSInterfacePtr parent(new Sender(cls, &log));
    COSInterfacePtr a(new Sender(cls, &log)), b(new Sender(cls, &log));
    parent->addChild(nullptr, a);
    parent->addChild(nullptr, b);
    // Drops the two additions, so the log holds only what the destruction sends.
    log.clear();

    // Destroying the parent destroys its children too. Each leaves its parent on the way, and that
    // must not produce a second removal event.
    parent->destroy(cls->getClient());
    std::vector<std::string> names;
    std::vector<COSInterface*> announced;
    for (const SentEvent& event : log) {
        names.push_back(event.name);
        announced.push_back(event.child);
    }
    EXPECT_EQ((std::vector<std::string> { "ObjectChildRemoved", "ObjectChildRemoved" }), names);
    // The removals are announced from the first child to the last.
    EXPECT_EQ((std::vector<COSInterface*> { a, b }), announced);
    EXPECT_EQ(nullptr, a->getUp());
    // The test's own pointers keep the destroyed children accessible, so their state can still be
    // read.
    EXPECT_TRUE(a->isDestroyed());
}

TEST_F(LayoutWithClassTest, ChildEventDataCopiesNameSourceAndChild)
{
    COSInterfacePtr parent(new TreeNode), child(new TreeNode);
    COSChildEventDataI data(COSInterface::getObjectChildAddedEvent(), parent, child);
    // The copy is a separate object that must be given back with destroy(); the original is a
    // local and ends with the test.
    COSEventData* copied = data.copy();
    auto* copy = dynamic_cast<COSChildEventDataI*>(copied);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(COSInterface::getObjectChildAddedEvent(), copy->getEventID());
    EXPECT_EQ(parent, copy->getSource());
    EXPECT_EQ(child, copy->getChild());
    // Both hold the child by internal references, and give them back.
    EXPECT_EQ(2, instance(child)->getInternalCount());
    copied->destroy();
    EXPECT_EQ(1, instance(child)->getInternalCount());
}

TEST_F(LayoutWithClassTest, ConnectAccessGuardsTheChildren)
{
    COSClassI* cls = makeClass("Guarded", [](LayoutInfo& info) {
        info.connectivity = kTreeConnectivity;
        info.connectAccess = kPrivateAccess;
    });
    COSInterfacePtr parent = makeInstance(cls);
    COSInterfacePtr child = makeInstance(cls), sibling = makeInstance(cls);
    // Makes sure the class produced the tree layout, because the custom layout reacts differently
    // to a refused client.
    ASSERT_NE(nullptr, dynamic_cast<COSInterfaceIT*>(instance(parent)));
    const COSClient* own = cls->getClient();

    // Private connect access admits the class's own client only. The tree layout reports a refused
    // addition as an exception.
    EXPECT_THROW(parent->addChild(COSGetPublicClient(), child), EConnectionRefusedByParent);
    EXPECT_THROW(parent->addChild(nullptr, child), EConnectionRefusedByParent); // null: the public client
    EXPECT_EQ(nullptr, child->getUp());

    parent->addChild(own, child);
    EXPECT_EQ(parent, child->getUp());
    // The sibling is a valid neighbour, so access is the only reason to refuse.
    EXPECT_THROW(parent->addChildLeftOf(COSGetPublicClient(), sibling, child), EConnectionRefusedByParent);
    parent->removeChild(COSGetPublicClient(), child); // refused without an error
    EXPECT_EQ(parent, child->getUp());
    EXPECT_EQ(child, parent->getFirstDown());

    parent->removeChild(own, child);
    EXPECT_EQ(nullptr, child->getUp());
    EXPECT_EQ(nullptr, parent->getFirstDown());
}

TEST_F(LayoutWithClassTest, UpLinkMovesTheRootRecordParent)
{
    COSClassI* cls = makeClass("Rooting", [](LayoutInfo& info) { info.connectivity = kTreeConnectivity; });
    // The three objects differ only in how they are held, and that alone decides at first whether
    // their records are rooted.
    COSInterfacePtr rootedParent = makeInstance(cls); // held by the language: a root
    // Held inside the library only: reachable through a parent's record alone.
    COSInterfacePtr otherParent(makeInstance(cls), kInternalReference);
    COSInterfacePtr child(makeInstance(cls), kInternalReference);
    // Asks the array library itself and not the object, so the test sees the true state of the
    // record.
    auto isRooted
        = [](COSInterface* object) { return vqIsRooted(instance(object)->getRootRecord(), nullptr); };
    ASSERT_TRUE(isRooted(rootedParent));
    ASSERT_FALSE(isRooted(otherParent));
    ASSERT_FALSE(isRooted(child));

    // Linking makes the parent's record the holder of the child's, so the child becomes reachable
    // from a root.
    rootedParent->addChild(nullptr, child);
    EXPECT_TRUE(isRooted(child));
    otherParent->addChild(nullptr, child); // the old parent's record lets the child go
    // The new parent is not rooted. If the old parent's record still held the child, this would be
    // true.
    EXPECT_FALSE(isRooted(child));
    {
        // An external reference roots the parent for the length of this block, and the child
        // through it. It ends before the removal below.
        COSInterfacePtr language(otherParent, kExternalReference);
        EXPECT_TRUE(isRooted(child));
    }
    otherParent->removeChild(nullptr, child);
    COSInterfacePtr language(otherParent, kExternalReference);
    // The former parent is rooted again, but its record no longer leads to the child.
    EXPECT_FALSE(isRooted(child));
}

TEST_F(LayoutWithClassTest, CustomLayoutChecksAccessAndPassesTheNeighbours)
{
    TestConnector connector;
    COSClassI* cls = makeClass("ConnectedPrivately", [&](LayoutInfo& info) {
        info.connectivity = kCustomConnectivity;
        info.connector = &connector;
        info.connectAccess = kPrivateAccess;
    });
    COSInterfacePtr parent = makeInstance(cls);
    COSInterfacePtr child = makeInstance(cls), last = makeInstance(cls);
    const COSClient* own = cls->getClient();

    // With custom links a refused client causes no exception, unlike with the tree layout. The
    // only sign is that the connector is never asked to insert.
    parent->addChild(COSGetPublicClient(), child);
    parent->addChildRightOf(COSGetPublicClient(), child, nullptr);
    parent->addChildLeftOf(COSGetPublicClient(), child, nullptr);
    EXPECT_TRUE(connector.inserted.empty());

    connector.firstChild = last; // also the connector's last child
    // The neighbour is the connector's last child, here "last". The insertion then makes "child"
    // the one the connector reports.
    parent->addChild(own, child); // right of the last child
    // A null sibling means the end of the list. The last child is now "child" itself, so that is
    // the neighbour recorded.
    parent->addChildLeftOf(own, child, nullptr); // right of the last child again
    // Left of a sibling is passed on as right of that sibling's left neighbour. This connector
    // always answers null for it, so null arrives.
    parent->addChildLeftOf(own, child, last); // right of the sibling's left, which is none
    ASSERT_EQ(3u, connector.inserted.size());
    EXPECT_EQ(static_cast<COSInterface*>(last), connector.inserted[0].after);
    EXPECT_EQ(static_cast<COSInterface*>(child), connector.inserted[1].after);
    EXPECT_EQ(nullptr, connector.inserted[2].after);

    // Refused silently as well, so only the unchanged first child tells that nothing was removed.
    // The class's own client then succeeds.
    parent->removeChild(COSGetPublicClient(), child);
    EXPECT_EQ(child, parent->getFirstDown());
    parent->removeChild(own, child);
    EXPECT_EQ(nullptr, parent->getFirstDown());
}

} // namespace
} // namespace tesk
