// The layouts of classes with several data blocks, the custom-connector layouts, the
// children of an instance, root records and the object lock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <vq/vq.h>

#include "classes/COSCustomConnector.h"
#include "classes/COSInterfaceLayouts.h"
#include "objects/COSInterfaceExceptions.h"
#include "tests/classes/ClassTestSupport.h"

namespace tesk {
namespace {

using classtest::ClassRecord;

// Gives the tests the implementation type behind an interface pointer, which they need for calls
// such as isThereAParent, usesCycleDetection and acquireLock.
COSInterfaceI* instance(COSInterface* object)
{
    return COSInterfaceI::from(object);
}

// Used below as a plain function pointer in table rows. The cast also succeeds for types derived
// from Layout, so the table test checks isHandle() separately.
template <class Layout>
bool isLayout(COSInterface* object)
{
    return dynamic_cast<Layout*>(object) != nullptr;
}

/// Answers every link question with an object of its own and records the up links it is told.
class FixedConnector : public COSCustomConnector {
public:
    // The link getters ignore their argument: each object asked about gets the same answer, even
    // if that answer is the object itself.
    COSInterface* getUp(COSInterface*) override { return up; }
    COSInterface* getFirstDown(COSInterface*) override { return first; }
    COSInterface* getLastDown(COSInterface*) override { return last; }
    COSInterface* getLeft(COSInterface*) override { return left; }
    COSInterface* getRight(COSInterface*) override { return right; }
    // Inserting, removing and setting sibling links change nothing, so the answers above move only
    // when a test assigns the fields.
    void insert(COSInterface*, COSInterface*, COSInterface*) override { }
    void remove(COSInterface*, COSInterface*) override { }
    void setLeft(COSInterface*, COSInterface*) override { }
    void setRight(COSInterface*, COSInterface*) override { }
    void setUp(COSInterface* object, COSInterface* parent) override
    {
        // Records the pair as (child, parent) and leaves the up field alone, so the getters'
        // answers do not depend on this call.
        upLinksSet.push_back({ object, parent });
    }

    // A freshly built connector answers null for each link. The custom-form test relies on that
    // when it swaps in an empty one before an object goes.
    COSInterface* up = nullptr;
    COSInterface* first = nullptr;
    COSInterface* last = nullptr;
    COSInterface* left = nullptr;
    COSInterface* right = nullptr;
    std::vector<std::pair<COSInterface*, COSInterface*>> upLinksSet;
};

/// A test class that adds its superclasses, each with a data block of its own.
class FormsInfo : public classtest::TestClassInfo {
public:
    using TestClassInfo::TestClassInfo;

    // Superclasses are added by name, in list order, after the base initialization. The list
    // therefore has to be filled before the class is initialized, which makeClass does through its
    // adjust step.
    void initializeClass(COSClass* cls, const COSClient* client) override
    {
        TestClassInfo::initializeClass(cls, client);
        for (const std::string& name : superclasses)
            cls->addSuperclass(COSNameID(name.c_str()), false, 0, true);
    }
    // Reads the field on each call, so a test may still set the connector after the class has been
    // registered.
    COSCustomConnector* getCustomConnector() override { return connector; }
    bool usesRootRecords() const override { return rootRecords; }
    bool usesCustomChildrenList() const override { return customChildren != nullptr; }
    Enumeration<COSInterface*> getChildrenOfInstance(COSInterface*) const override
    {
        // Dereferences customChildren, so it may be called only when usesCustomChildrenList() is
        // true. The instance is ignored: all objects of the class report the same list.
        return Enumeration<COSInterface*>(new VectorEnum<COSInterface*>(*customChildren));
    }

    std::vector<std::string> superclasses;
    COSCustomConnector* connector = nullptr;
    bool rootRecords = false;
    // Points at a vector the test owns. It has to outlive the queries made through the class.
    const std::vector<COSInterface*>* customChildren = nullptr;
};

// Builds classes from a name plus an optional adjustment of their definition. The two-block helper
// goes through makeClass twice, so both of its classes get the same registration and check.
class LayoutFormsTest : public classtest::ClassTestBase {
protected:
    COSClassI* makeClass(const char* name, std::function<void(FormsInfo&)> adjust = nullptr)
    {
        // Adjusted before it is handed to addGlobal, so the class never sees a half-configured
        // definition.
        auto* info = new FormsInfo(name, &record);
        // An empty std::function tests false; calling it would throw std::bad_function_call.
        if (adjust)
            adjust(*info);
        COSClassI* cls = addGlobal(info);
        cls->checkClass(true);
        return cls;
    }
    /// A class whose instances carry two data blocks: its own and its superclass's.
    COSClassI* makeTwoBlockClass(const char* name, COSConnectivity connectivity, bool handle = true)
    {
        // The superclass gets a name derived from the class, for example "NoneHandle" and
        // "NoneHandlePart", so names stay distinct as long as the tests pick distinct base names.
        std::string const part = std::string(name) + "Part";
        // The superclass is registered first because the second class refers to it by name only.
        // Both take the same handle setting.
        makeClass(part.c_str(), [&](FormsInfo& info) { info.handle = handle; });
        // Capturing locals by reference is fine here, because makeClass runs the adjustment before
        // it returns and does not keep it.
        return makeClass(name, [&](FormsInfo& info) {
            info.handle = handle;
            info.connectivity = connectivity;
            info.superclasses = { part };
        });
    }
    /// A tree node of no class, to hang under other objects.
    static COSInterfacePtr node()
    {
        // The tree layout has sibling links as well as an up link, so such a node can go under a
        // list parent or into a tree's list of children. The null argument means it belongs to no
        // class.
        return COSInterfacePtr(makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIT>>(nullptr));
    }

    ClassRecord record;
};

// Drains the enumeration into raw pointers for comparison. They hold no references, so the caller
// must keep the objects alive meanwhile.
std::vector<COSInterface*> listed(Enumeration<COSInterface*> children)
{
    std::vector<COSInterface*> found;
    while (children.hasMoreElements())
        found.push_back(children.nextElement());
    return found;
}

// Each row makes a class with two data blocks and checks which layout getInstanceInterface() picks
// from connectivity and handle flag together.
TEST_F(LayoutFormsTest, ClassesWithSeveralDataBlocksTakeTheMultiBlockForm)
{
    using I = COSInterfaceI;
    struct Row {
        // Serves as class name and as failure label, so it has to be unique within the table.
        const char* name;
        COSConnectivity connectivity;
        bool handle;
        bool (*isExpectedLayout)(COSInterface*);
    };
    const Row rows[] = {
        { "NoneHandle", kNoConnectivity, true, isLayout<COSInterfaceMultiData<I>> },
        { "NoneValue", kNoConnectivity, false, isLayout<COSInterfaceIV<COSInterfaceMultiData<I>>> },
        { "ListValue", kListConnectivity, false,
            isLayout<COSInterfaceIV<COSInterfaceMultiData<COSInterfaceIL>>> },
        // No multi-block leaf form: a leaf class gets the full tree.
        { "LeafHandle", kLeafConnectivity, true, isLayout<COSInterfaceMultiData<COSInterfaceIT>> },
        { "LeafValue", kLeafConnectivity, false,
            isLayout<COSInterfaceIV<COSInterfaceMultiData<COSInterfaceIT>>> },
        { "TreeHandle", kTreeConnectivity, true, isLayout<COSInterfaceMultiData<COSInterfaceIT>> },
        { "CustomValue", kCustomConnectivity, false,
            isLayout<COSInterfaceIV<COSInterfaceMultiData<COSInterfaceIC>>> },
    };
    for (const Row& row : rows) {
        COSClassI* cls = makeTwoBlockClass(row.name, row.connectivity, row.handle);
        // One block for the class itself and one for its "Part" superclass. With only one, the
        // single-block forms would be chosen and the row would test the wrong thing.
        ASSERT_EQ(2u, cls->getNumberOfDataClasses()) << row.name;
        COSInterfacePtr object = cls->getInstanceInterface();
        ASSERT_TRUE(object) << row.name;
        EXPECT_TRUE(row.isExpectedLayout(object)) << row.name;
        EXPECT_EQ(row.handle, object->isHandle()) << row.name;
    }
    // Above the custom connectivity there is no layout, with one block or several.
    EXPECT_FALSE(makeTwoBlockClass("Unconnectable", static_cast<COSConnectivity>(5))->getInstanceInterface());
}

TEST_F(LayoutFormsTest, MultiBlockLinkFormsHoldChildrenAsTheirSingleBlockForms)
{
    COSInterfacePtr list(makeTwoBlockClass("Listing", kListConnectivity)->getInstanceInterface());
    COSInterfacePtr first = node(), second = node();
    list->addChild(nullptr, first);
    list->addChild(nullptr, second); // a list holds one child
    // Adding the second child replaced the first, and the replaced child lost its up link.
    EXPECT_EQ(second, list->getFirstDown());
    EXPECT_EQ(nullptr, first->getUp());
    EXPECT_EQ(list, second->getUp());
    EXPECT_THROW(list->addChildRightOf(nullptr, first, second), EConnectionRefusedByParent);

    // Asks for leaf connectivity on purpose: with two blocks that yields the full tree layout, so
    // this object accepts children.
    COSClassI* treeClass = makeTwoBlockClass("Forking", kLeafConnectivity);
    COSInterfacePtr tree(treeClass->getInstanceInterface());
    COSInterfacePtr a = node(), b = node(), c = node();
    tree->addChild(nullptr, a);
    tree->addChild(nullptr, c);
    // The children were a, c; placing b left of c gives a, b, c.
    tree->addChildLeftOf(nullptr, b, c);
    EXPECT_EQ((std::vector<COSInterface*> { a, b, c }), listed(treeClass->getChildrenOfInstance(tree)));
    EXPECT_EQ(c, tree->getLastDown());
    tree->removeChild(nullptr, b);
    EXPECT_EQ((std::vector<COSInterface*> { a, c }), listed(treeClass->getChildrenOfInstance(tree)));

    COSInterfacePtr bare(makeTwoBlockClass("Unlinked", kNoConnectivity)->getInstanceInterface());
    // An object without links refuses an addition and answers a removal with a different
    // exception, because nothing can be its child.
    EXPECT_THROW(bare->addChild(nullptr, a), EConnectionRefusedByParent);
    EXPECT_THROW(bare->removeChild(nullptr, a), ENotChild);
    // The refused calls must not have disturbed the link a already had to tree.
    EXPECT_EQ(tree, a->getUp());
}

TEST_F(LayoutFormsTest, CustomFormsAskTheClassConnectorForEveryLink)
{
    FixedConnector connector;
    // Five different nodes, so an answer taken from the wrong getter shows up as a mismatch.
    COSInterfacePtr up = node(), first = node(), last = node(), left = node(), right = node();
    connector.up = up;
    connector.first = first;
    connector.last = last;
    connector.left = left;
    connector.right = right;
    COSClassI* single = makeClass("Hooked", [&](FormsInfo& info) {
        info.connectivity = kCustomConnectivity;
        info.connector = &connector;
    });
    COSClassI* multi = makeTwoBlockClass("HookedTwice", kCustomConnectivity, false);
    // makeTwoBlockClass has no parameter for a connector, so it is set on the definition
    // afterwards. The cast is needed because getInfo() does not return the test's own type.
    dynamic_cast<FormsInfo*>(multi->getInfo())->connector = &connector;
    EXPECT_EQ(&connector, single->getCustomConnector());

    for (COSClassI* cls : { single, multi }) {
        COSInterfacePtr object = cls->getInstanceInterface();
        EXPECT_EQ(up, object->getUp());
        // getDown() and getFirstDown() must both come from the connector's first child.
        EXPECT_EQ(first, object->getDown());
        EXPECT_EQ(first, object->getFirstDown());
        EXPECT_EQ(last, object->getLastDown());
        EXPECT_EQ(left, object->getLeft());
        EXPECT_EQ(right, object->getRight());
        EXPECT_TRUE(instance(object)->isThereAParent());

        // The connector sets a child's up link through the child itself.
        connector.upLinksSet.clear();
        // setChildUp comes from the connector base class and is expected to end in exactly one
        // setUp call, with the child first and the parent second.
        connector.setChildUp(instance(object), instance(up));
        ASSERT_EQ(1u, connector.upLinksSet.size());
        EXPECT_EQ(static_cast<COSInterface*>(object), connector.upLinksSet[0].first);
        EXPECT_EQ(static_cast<COSInterface*>(up), connector.upLinksSet[0].second);

        // The object goes as an object without links: its destruction walks them.
        const FixedConnector links = connector;
        connector = FixedConnector();
        // Drops the reference while the connector answers null, so destruction finds no neighbours
        // to visit.
        object = nullptr;
        connector = links;
    }
}

TEST_F(LayoutFormsTest, CustomFormsWithoutAConnectorHaveNoLinksAndTakeNoChildren)
{
    COSClassI* cls = makeTwoBlockClass("Unhooked", kCustomConnectivity);
    EXPECT_EQ(nullptr, cls->getCustomConnector());
    // Calling two factories directly gets a multi-block handle form and a single-block value form
    // from one class. Both objects are made before the first pass, but each is held only once its
    // own pass starts.
    for (COSInterfaceI* made : { cls->getInterfaceMultiDataIC(), cls->getInterfaceSingleDataICV() }) {
        COSInterfacePtr object(made);
        COSInterfacePtr child = node();
        // Collects eight link queries so that one check covers them all; the visible variants must
        // cope without a connector too.
        for (COSInterfacePtr link : { object->getUp(), object->getDown(), object->getFirstDown(),
                 object->getLastDown(), object->getLeft(), object->getRight(), object->getVisibleUp(false),
                 object->getVisibleFirstDown(false) })
            EXPECT_EQ(nullptr, link);
        EXPECT_FALSE(made->isThereAParent());
        EXPECT_THROW(object->addChild(nullptr, child), EConnectionRefusedByParent);
        EXPECT_THROW(object->addChildLeftOf(nullptr, child, nullptr), EConnectionRefusedByParent);
        EXPECT_THROW(object->removeChild(nullptr, child), ENotChild);
        // The direct removal on the implementation type reports the same error as the public one.
        EXPECT_THROW(made->removeChildDirect(child), ENotChild);
        EXPECT_FALSE(cls->getChildrenOfInstance(object).hasMoreElements());
    }
}

TEST_F(LayoutFormsTest, ChildrenOfAnInstanceComeFromTheInheritedCustomList)
{
    std::vector<COSInterface*> kept;
    COSInterfacePtr one = node(), two = node();
    // The list holds both nodes in reverse order of creation, while only one is linked below. The
    // two sources can thus never give the same answer by accident.
    kept = { two, one };
    makeClass("Keeper", [&](FormsInfo& info) {
        info.connectivity = kTreeConnectivity;
        info.customChildren = &kept;
    });
    // The heir sets no list of its own; the answer must be found through its superclass "Keeper".
    COSClassI* heir = makeClass("Heir", [](FormsInfo& info) {
        info.connectivity = kTreeConnectivity;
        info.superclasses = { "Keeper" };
    });
    COSInterfacePtr object = heir->getInstanceInterface();
    object->addChild(nullptr, one);
    // The list the superclass keeps answers, not the object's links.
    EXPECT_EQ((std::vector<COSInterface*> { two, one }), listed(heir->getChildrenOfInstance(object)));

    COSClassI* plain = makeClass("Plain", [](FormsInfo& info) { info.connectivity = kTreeConnectivity; });
    // A class without a custom list, asked about the same object, follows the links and finds only
    // the one child added above.
    EXPECT_EQ((std::vector<COSInterface*> { one }), listed(plain->getChildrenOfInstance(object)));
    // A null instance yields an empty enumeration, not an error.
    EXPECT_FALSE(plain->getChildrenOfInstance(nullptr).hasMoreElements());
}

TEST_F(LayoutFormsTest, RootRecordsNeedTheArrayLibraryTheDefinitionAndEverySuperclass)
{
    struct Row {
        const char* name;
        bool arrayUses;
        bool definitionAsks;
        bool superclassRefuses;
        bool expected;
    };
    // Only the first row satisfies all three conditions. Each other row switches off exactly one,
    // so a condition that is ignored fails its own row.
    const Row rows[] = {
        { "AllAgree", true, true, false, true },
        { "ArrayWithout", false, true, false, false },
        { "DefinitionWithout", true, false, false, false },
        { "SuperclassWithout", true, true, true, false },
    };
    for (const Row& row : rows) {
        // A process-wide switch of the simulated array library, set for each row before its
        // classes are made and put back to false after the loop.
        vqsim::setUseRootRecord(row.arrayUses);
        std::string const base = std::string(row.name) + "Base";
        // The base normally agrees; it refuses only in the last row, where the derived class asks
        // for root records by itself.
        makeClass(base.c_str(), [&](FormsInfo& info) { info.rootRecords = !row.superclassRefuses; });
        COSClassI* cls = makeClass(row.name, [&](FormsInfo& info) {
            info.rootRecords = row.definitionAsks;
            info.superclasses = { base };
        });
        EXPECT_EQ(row.expected, cls->usesRootRecords()) << row.name;
        // Objects of a root-record class do not count references plainly.
        COSInterfacePtr object = cls->getInstanceInterface();
        EXPECT_EQ(!row.expected, instance(object)->usesCycleDetection()) << row.name;
    }
    vqsim::setUseRootRecord(false);
}

TEST_F(LayoutFormsTest, SecondLockIsRefusedUntilTheFirstIsReleased)
{
    COSInterfacePtr object(makeTwoBlockClass("Lockable", kTreeConnectivity)->getInstanceInterface());
    COSInterfaceI* made = instance(object);
    made->acquireLock();
    EXPECT_TRUE(made->isLocked());
    // The lock is not recursive: asking again throws at once, even from the same thread, and does
    // not wait.
    EXPECT_THROW(made->acquireLock(), EInterfaceLocked);
    EXPECT_TRUE(made->isLocked()); // still the first holder's
    made->releaseLock();
    EXPECT_FALSE(made->isLocked());
    // A released lock can be taken again, so the refused attempt left nothing behind. It is
    // released once more before the object goes.
    EXPECT_NO_THROW(made->acquireLock());
    made->releaseLock();
}

} // namespace
} // namespace tesk
