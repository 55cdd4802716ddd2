// How objects end: explicit destruction, release of the last reference, and subtrees.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <tesk/COSClient.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSListener.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/omObjectArray.h>

#include "objects/COSEventDataI.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"

namespace tesk::test {
namespace {

TEST(DestructionTest, ExplicitlyDestroyedObjectStaysUntilItsHolderLetsGo)
{
    auto* raw = new Node("X");
    COSInterfacePtr held(raw);
    raw->destroy(nullptr);
    EXPECT_TRUE(raw->isDestroyed());
    EXPECT_FALSE(wasFreed("X"));
    raw->destroy(nullptr); // a second destruction does nothing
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
    EXPECT_EQ((std::vector<std::string> { "A1", "B", "A", "P" }), freedLog());
}

// Every allocation of the walk failed in turn: the whole subtree still goes.
TEST(DestructionTest, SubtreeGoesWholeWhateverAllocationFails)
{
    // The walk asks for the public client, which starts the context when there is none.
    COSGetPublicClient();
    COSInterfacePtr root;
    testsupport::sweepAllocationFailures({ "subtree destruction",
        [&root] {
            root = new Node("P");
            auto* a = new Node("A");
            root->addChild(nullptr, a);
            a->addChild(nullptr, new Node("A1"));
            root->addChild(nullptr, new Node("B"));
            // The log's own room, so that only the library's allocations fail.
            freedLog().clear();
            freedLog().reserve(4);
        },
        [&root] { root.release(); },
        [](bool) {
            for (const char* name : { "A1", "B", "A", "P" })
                if (!wasFreed(name))
                    return std::string(name) + " is not freed";
            return std::string();
        } });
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

using classtest::ClassRecord;
using classtest::TestClassInfo;

struct NotAStandardError { };

/// Refuses every client its objects' destruction.
class RefusingInfo : public TestClassInfo {
public:
    using TestClassInfo::TestClassInfo;
    bool isOkToDestroy(const COSClient*, COSInterface*) override { return false; }
};

// Objects of real classes, whose destruction is announced, with a log of what listeners heard.
class ClassDestructionTest : public classtest::ClassTestBase {
protected:
    void TearDown() override
    {
        for (COSListener* listener : listeners)
            listener->destroy();
    }

    COSClassI* defineTree(const char* name, TestClassInfo* info = nullptr)
    {
        if (!info)
            info = new TestClassInfo(name, &record);
        info->connectivity = kTreeConnectivity;
        return addGlobal(info);
    }

    /// A new constructed instance under that name in the log.
    COSInterface* make(COSClassI* cls, std::string name, COSInterfacePtr& holder)
    {
        holder = cls->createInstance();
        names[holder] = std::move(name);
        return holder;
    }

    /// A new instance linked as the last child of the parent, which alone keeps it.
    COSInterface* makeChild(COSClassI* cls, std::string name, COSInterface* parent)
    {
        COSInterfacePtr holder;
        COSInterface* child = make(cls, std::move(name), holder);
        parent->addChild(nullptr, child);
        return child;
    }

    /// Logs "<source> <event>", with the child's name for child events and " (going)" when that
    /// child's destruction has begun; then runs the action.
    void listen(COSInterface* object, COSNameID event, std::function<void()> action = {})
    {
        struct Op : COSListenerOp {
            ClassDestructionTest* test;
            std::function<void()> action;
            void execute(COSEventData* data) override
            {
                std::string line = test->names[data->getSource()] + " " + data->getEventID().getText();
                if (auto* childEvent = dynamic_cast<COSChildEventData*>(data)) {
                    COSInterfacePtr child = childEvent->getChild();
                    line += " " + test->names[child] + (child->isBeingDestroyed() ? " (going)" : "");
                }
                test->lines.push_back(line);
                if (action)
                    action();
            }
        };
        auto* op = new Op;
        op->test = this;
        op->action = std::move(action);
        COSListener* listener = COSListener::createListener(op);
        listener->attach(object, object, std::move(event));
        listeners.push_back(listener);
    }

    void listenEach(std::initializer_list<COSInterface*> objects, const COSNameID& event,
        const std::function<void()>& action = {})
    {
        for (COSInterface* object : objects)
            listen(object, event, action);
    }

    ClassRecord record;
    std::map<COSInterface*, std::string> names;
    std::vector<std::string> lines;
    std::vector<COSListener*> listeners;
    const COSNameID beingDestroyed = COSInterface::getObjectBeingDestroyedEvent();
};

TEST_F(ClassDestructionTest, LastReleaseRunsBothStagesInOneCall)
{
    COSInterfacePtr object;
    COSInterface* raw = make(defineTree("Lonely"), "X", object);
    bool destroyingWhenHeard = false;
    listen(
        raw, beingDestroyed, [&] { destroyingWhenHeard = raw->isBeingDestroyed() && !raw->isDestroyed(); });
    std::int32_t const live = COSInterfaceI::getLiveObjectCount();

    object.release();
    EXPECT_EQ((std::vector<std::string> { "X ObjectBeingDestroyed" }), lines);
    EXPECT_TRUE(destroyingWhenHeard);
    EXPECT_EQ(live - 1, COSInterfaceI::getLiveObjectCount());
    EXPECT_EQ(1u, record.freedBlocks.size());
}

TEST_F(ClassDestructionTest, ObjectNeverConstructedStillGivesItsDataBack)
{
    COSClassI* cls = defineTree("Unfinished");
    COSInterfacePtr object = cls->getInstanceInterface();
    cls->allocateInstance(object);
    ASSERT_FALSE(object->isConstructed());
    object.release();
    EXPECT_EQ(1u, record.freedBlocks.size());
    EXPECT_EQ(0u, cls->getInstanceCount());
}

TEST_F(ClassDestructionTest, ExplicitDestructionKeepsTheMemoryUntilTheHolderLetsGo)
{
    COSInterfacePtr object;
    COSInterface* raw = make(defineTree("Held"), "X", object);
    listen(raw, beingDestroyed);
    std::int32_t const live = COSInterfaceI::getLiveObjectCount();

    raw->destroy(nullptr);
    raw->destroy(nullptr);
    EXPECT_EQ((std::vector<std::string> { "X ObjectBeingDestroyed" }), lines);
    EXPECT_TRUE(raw->isDestroyed());
    EXPECT_EQ(nullptr, raw->getClass());
    EXPECT_EQ(1u, record.freedBlocks.size());
    EXPECT_EQ(live, COSInterfaceI::getLiveObjectCount());
    object.release();
    EXPECT_EQ(live - 1, COSInterfaceI::getLiveObjectCount());
}

TEST_F(ClassDestructionTest, RefusedClientLeavesTheObjectAlive)
{
    COSInterfacePtr object;
    COSInterface* raw = make(defineTree("Guarded", new RefusingInfo("Guarded", &record)), "X", object);
    listen(raw, beingDestroyed);

    raw->destroy(nullptr);
    raw->destroy(COSGetSystemClient());
    EXPECT_FALSE(raw->isBeingDestroyed());
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(record.freedBlocks.empty());
    // Its last reference still ends it: the class is asked only about clients.
    object.release();
    EXPECT_EQ((std::vector<std::string> { "X ObjectBeingDestroyed" }), lines);
}

TEST_F(ClassDestructionTest, ParentAnnouncesEachChildsRemovalBeforeTheChildGoesLeavesFirst)
{
    COSClassI* cls = defineTree("Branch");
    COSInterfacePtr root;
    COSInterface* p = make(cls, "P", root);
    COSInterface* a = makeChild(cls, "A", p);
    COSInterface* a1 = makeChild(cls, "A1", a);
    COSInterface* b = makeChild(cls, "B", p);
    listenEach({ p, a, a1, b }, beingDestroyed);
    listen(p, COSInterface::getObjectChildRemovedEvent());
    // A is no object being destroyed while its child goes: still one announcement per removal.
    listen(a, COSInterface::getObjectChildRemovedEvent());
    std::int32_t const live = COSInterfaceI::getLiveObjectCount();

    root.release();
    EXPECT_EQ((std::vector<std::string> { "P ObjectBeingDestroyed", "A ObjectChildRemoved A1",
                  "A1 ObjectBeingDestroyed", "P ObjectChildRemoved B", "B ObjectBeingDestroyed",
                  "P ObjectChildRemoved A", "A ObjectBeingDestroyed" }),
        lines);
    EXPECT_EQ(live - 4, COSInterfaceI::getLiveObjectCount());
}

TEST_F(ClassDestructionTest, ChildThatRefusesToGoLeavesItsParentWithOneAnnouncement)
{
    COSClassI* cls = defineTree("Bough");
    COSInterfacePtr root;
    COSInterface* p = make(cls, "P", root);
    COSInterface* a = makeChild(cls, "A", p);
    COSInterface* r = makeChild(defineTree("Stubborn", new RefusingInfo("Stubborn", &record)), "R", a);
    listenEach({ p, a }, COSInterface::getObjectChildRemovedEvent());
    listen(r, beingDestroyed);
    std::int32_t const live = COSInterfaceI::getLiveObjectCount();

    // R survives the walk's destroy, leaves A all the same, and goes with its last reference.
    root.release();
    EXPECT_EQ((std::vector<std::string> {
                  "A ObjectChildRemoved R", "R ObjectBeingDestroyed", "P ObjectChildRemoved A" }),
        lines);
    EXPECT_EQ(live - 3, COSInterfaceI::getLiveObjectCount());
}

/// A handle class whose delete method and data release write into the test's log.
class DeletingInfo : public TestClassInfo {
public:
    DeletingInfo(const char* name, ClassRecord* record, std::vector<std::string>& lines,
        std::map<COSInterface*, std::string>& names)
        : TestClassInfo(name, record)
        , lines_(lines)
        , names_(names)
    {
        handle = true;
    }
    void initializeClass(COSClass* cls, const COSClient* client) override
    {
        TestClassInfo::initializeClass(cls, client);
        struct Delete : COSMethodImpl {
            DeletingInfo* info;
            void invoke(const COSClient*, int&, COSValue*, int, const COSValue* inputs) override
            {
                COSInterfacePtr object = omGetArrayElement(pointerValue<vqArray_tag*>(inputs[0]), 0);
                info->lines_.push_back("delete " + info->names_[object]);
            }
        };
        auto* body = new Delete;
        body->info = this;
        COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
        signature->addInput(COSNameID("any"));
        cls->addMethod(COSGenericMethod::createNewGenericMethod(COSString("delete"), signature, body));
    }
    void deallocateInstance(COSInterface* object, void* data) override
    {
        lines_.push_back("data of " + names_[object]);
        TestClassInfo::deallocateInstance(object, data);
    }

private:
    std::vector<std::string>& lines_;
    std::map<COSInterface*, std::string>& names_;
};

TEST_F(ClassDestructionTest, EndOfLifeRunsItsStepsInOrder)
{
    COSClassI* cls = defineTree("Ordered", new DeletingInfo("Ordered", &record, lines, names));
    COSInterfacePtr root;
    COSInterface* p = make(cls, "P", root);
    COSInterface* x = makeChild(cls, "X", p);
    makeChild(cls, "C", x);
    COSInterfacePtr meta = COSClassI::igetClassInterface(cls->getClassID(), false);
    names[meta] = "Class";
    listen(meta, COSNameID("InstanceDestroyed"));
    listen(x, beingDestroyed);
    listen(x, COSInterface::getObjectChildRemovedEvent());
    listen(p, COSInterface::getObjectChildRemovedEvent());

    x->destroy(nullptr);
    // Announcements first, then the subtree, the delete method, the data, and last the
    // parent lets go of the object.
    EXPECT_EQ((std::vector<std::string> { "X ObjectBeingDestroyed", "Class InstanceDestroyed",
                  "X ObjectChildRemoved C", "Class InstanceDestroyed", "delete C", "data of C", "delete X",
                  "data of X", "P ObjectChildRemoved X (going)" }),
        lines);
    EXPECT_EQ(nullptr, p->getFirstDown());
}

TEST_F(ClassDestructionTest, ErrorDuringDestructionStillEndsTheWholeTree)
{
    COSClassI* cls = defineTree("Failing");
    COSInterfacePtr root;
    COSInterface* p = make(cls, "P", root);
    COSInterface* a = makeChild(cls, "A", p);
    COSInterface* b = makeChild(cls, "B", p);
    listenEach({ p, a, b }, beingDestroyed, [] { throw NotAStandardError(); });
    std::int32_t const live = COSInterfaceI::getLiveObjectCount();

    // The first error comes out once every object is destroyed and freed.
    EXPECT_THROW(root.release(), NotAStandardError);
    EXPECT_EQ((std::vector<std::string> {
                  "P ObjectBeingDestroyed", "A ObjectBeingDestroyed", "B ObjectBeingDestroyed" }),
        lines);
    EXPECT_EQ(live - 3, COSInterfaceI::getLiveObjectCount());
    EXPECT_EQ(3u, record.freedBlocks.size());
}

TEST_F(ClassDestructionTest, ErrorDuringExplicitDestructionLeavesTheObjectDestroyedAndFreeable)
{
    COSInterfacePtr object;
    COSInterface* raw = make(defineTree("Thrower"), "X", object);
    listen(raw, beingDestroyed, [] { throw NotAStandardError(); });
    std::int32_t const live = COSInterfaceI::getLiveObjectCount();

    EXPECT_THROW(raw->destroy(nullptr), NotAStandardError);
    EXPECT_TRUE(raw->isDestroyed());
    EXPECT_EQ(1u, record.freedBlocks.size());
    EXPECT_EQ(1, static_cast<COSInterfaceI*>(raw)->getExternalCount());
    object.release();
    EXPECT_EQ(live - 1, COSInterfaceI::getLiveObjectCount());
}

} // namespace
} // namespace tesk::test
