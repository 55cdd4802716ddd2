// Multi-source listeners: the pairs they attach, the lists they take from arrays, the checks
// of the event and of listen access, enabling, recursion and destruction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <tesk/COSMsgException.h>
#include <tesk/COSMultiListener.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/COSGenericEventI.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"
#include "objects/COSListenerI.h"
#include "objects/ListenerNode.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using classtest::ClassRecord;
using classtest::TestClassInfo;
using testsupport::expectError;
using testsupport::sweepAllocationFailures;

// Counts its runs and then runs the action, which may reach back into the operation.
class Counting : public COSMultiListener {
public:
    Counting(bool* deleted, std::function<void(Counting*)> action)
        : deleted_(deleted)
        , action_(std::move(action))
    {
    }
    ~Counting() override { *deleted_ = true; }
    void execute(COSEventData*) override
    {
        ++runs;
        if (action_)
            action_(this);
    }
    int runs = 0;

private:
    bool* deleted_;
    std::function<void(Counting*)> action_;
};

// A handle class of a chosen connectivity declaring "Ping" and "Secret", whose listen access
// the test sets.
class EmitterInfo : public TestClassInfo {
public:
    EmitterInfo(const char* name, ClassRecord* record, COSConnectivity how, bool isHandle = true)
        : TestClassInfo(name, record)
    {
        handle = isHandle;
        connectivity = how;
    }
    void initializeClass(COSClass* cls, const COSClient* client) override
    {
        TestClassInfo::initializeClass(cls, client);
        cls->addEvent(new COSGenericEventI(COSString("Ping"), COSNameID()));
        secret = new COSGenericEventI(COSString("Secret"), COSNameID());
        cls->addEvent(secret);
    }
    COSGenericEventI* secret = nullptr;
};

class MultiListenerTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        liveArrays_ = vqsim::liveArrays();
        emitter = define("Emitter", kNoConnectivity);
        for (int i = 0; i < 3; ++i)
            objects.push_back(make(emitter));
        emitterInfo->secret->setListenAccess(kPrivateAccess);
    }
    void TearDown() override
    {
        if (!deleted)
            listener->destroy();
        EXPECT_TRUE(deleted);
        objects.clear();
        temporaries_.leave();
        EXPECT_EQ(liveArrays_, vqsim::liveArrays()) << "the kept arrays go with the listener";
        ClassTestBase::TearDown();
    }

    COSClassI* define(const char* name, COSConnectivity how, bool isHandle = true)
    {
        auto* info = new EmitterInfo(name, &record_, how, isHandle);
        COSClassI* cls = addGlobal(info);
        cls->checkClass(true);
        if (!emitterInfo)
            emitterInfo = info;
        return cls;
    }
    static COSInterfacePtr make(COSClassI* cls)
    {
        COSInterfacePtr object = cls->getInstanceInterface();
        cls->allocateInstance(object);
        object->activate();
        return object;
    }
    // An m-by-n object array of the objects (null for an empty slot), in linear order.
    static vqArray_tag* array(std::size_t m, std::size_t n, const std::vector<COSInterface*>& elements)
    {
        vqArray_tag* result = omCreateTESKMatrix(m, n, COSNameID());
        for (std::size_t i = 0; i < elements.size(); ++i)
            omSetArrayElement(result, i, elements[i]);
        return result;
    }
    static vqArray_tag* cell(const std::vector<vqArray_tag*>& elements)
    {
        vqArray_tag* result = vqCreateCellMatrix(1, elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            vqSetCell(result, i, elements[i]);
        return result;
    }
    // The (container, source) pairs of the listener's nodes, in attachment order.
    std::vector<std::pair<COSInterface*, COSInterface*>> nodes() const
    {
        std::vector<std::pair<COSInterface*, COSInterface*>> pairs;
        for (ListenerNode* node : static_cast<COSListenerI*>(listener->getListener())->getNodes())
            pairs.emplace_back(node->getContainer(), node->getSource());
        return pairs;
    }
    // The objects a kept n-by-1 cell array holds.
    static std::vector<COSInterface*> held(const vqArray_tag* kept)
    {
        std::vector<COSInterface*> result;
        EXPECT_EQ(1u, vqGetN(kept));
        for (std::size_t i = 0; i < vqGetNumberOfElements(kept); ++i)
            result.push_back(omGetArrayElement(vqGetCell(kept, i), 0));
        return result;
    }
    std::vector<COSInterface*> raw(std::initializer_list<int> which) const
    {
        std::vector<COSInterface*> result;
        for (int i : which)
            result.push_back(objects[static_cast<std::size_t>(i)]);
        return result;
    }
    void fire(COSInterface* object, const char* event)
    {
        const COSNameID name(event);
        COSEventDataI data(name, object);
        object->send(nullptr, name, &data);
    }

    COSClassI* emitter = nullptr;
    EmitterInfo* emitterInfo = nullptr;
    std::vector<COSInterfacePtr> objects;
    bool deleted = false;
    Counting* listener = COSMultiListener::create<Counting>(&deleted, std::function<void(Counting*)>());

    // Puts a listener running the action in place of the fixture's.
    void replaceListener(std::function<void(Counting*)> action)
    {
        listener->destroy();
        deleted = false;
        listener = COSMultiListener::create<Counting>(&deleted, std::move(action));
    }

private:
    ClassRecord record_;
    long liveArrays_ = 0;
    vq::TemporaryScope temporaries_;
};

TEST_F(MultiListenerTest, ObjectsAreBothListsAndEveryPairIsAttached)
{
    EXPECT_TRUE(listener->isEnabled());
    EXPECT_EQ(nullptr, listener->getEventName());
    EXPECT_EQ(nullptr, listener->getSources());
    listener->setEventName("Ping");
    EXPECT_STREQ("Ping", listener->getEventName());
    const std::vector<COSInterface*> three = raw({ 0, 1, 2 });
    vqArray_tag* const input = array(1, 3, three);
    const std::int32_t externalBefore = COSInterfaceI::from(objects[0])->getExternalCount();

    listener->setSourcesAndContainers(input);

    std::vector<std::pair<COSInterface*, COSInterface*>> expected;
    for (COSInterface* container : three)
        for (COSInterface* source : three)
            expected.emplace_back(container, source);
    EXPECT_EQ(expected, nodes());
    for (COSInterface* container : three) {
        auto* table = COSInterfaceI::from(container)->getListenerTable();
        ASSERT_NE(nullptr, table);
        for (COSInterface* source : three)
            EXPECT_NE(nullptr, table->get(ListenerPair(source, COSNameID("Ping"))));
    }
    EXPECT_EQ(three, held(listener->getSources()));
    EXPECT_EQ(three, held(listener->getContainers()));
    // The lists hold the objects as the library does, not as a variable would.
    EXPECT_EQ(externalBefore, COSInterfaceI::from(objects[0])->getExternalCount());

    fire(objects[1], "Ping");
    EXPECT_EQ(1, listener->runs);
}

TEST_F(MultiListenerTest, CellsFlattenInLinearOrder)
{
    listener->setEventName("Ping");
    COSInterface* const a = objects[0];
    COSInterface* const b = objects[1];
    COSInterface* const c = objects[2];
    struct Row {
        const char* what;
        vqArray_tag* input;
        std::vector<COSInterface*> sources;
    };
    const Row rows[] = {
        { "2-by-2 array, column-major", array(2, 2, { a, b, c, a }), { a, b, c, a } },
        { "cell of arrays and a cell", cell({ array(1, 2, { b, a }), cell({ array(1, 1, { c }) }) }),
            { b, a, c } },
        { "empty array", omCreateTESKEmpty(COSNameID()), {} },
        { "empty cell and empty slots", cell({ vqCreateCellMatrix(0, 0), nullptr }), {} },
        { "no array", nullptr, {} },
    };
    for (const Row& row : rows) {
        listener->setSourcesAndContainers(row.input);
        EXPECT_EQ(row.sources, held(listener->getSources())) << row.what;
        EXPECT_EQ(row.sources.size() * row.sources.size(), nodes().size()) << row.what;
    }
}

TEST_F(MultiListenerTest, ElementsThatAreNoHandlesAreRefusedByTheListTheyWereFor)
{
    COSClassI* valueClass = define("Value", kNoConnectivity, false);
    COSInterfacePtr value = make(valueClass);
    listener->setEventName("Ping");
    listener->setSourcesAndContainers(array(1, 2, raw({ 0, 1 })));
    ASSERT_EQ(4u, nodes().size());

    const std::vector<std::pair<const char*, std::function<vqArray_tag*()>>> inputs = {
        { "a number in a cell",
            [&] {
                return cell({ array(1, 1, raw({ 2 })), vqCreateDoubleMatrix(1, 1, vqReal) });
            } },
        { "an empty element",
            [&] {
                return array(1, 2, { objects[2], nullptr });
            } },
        { "a value object", [&] { return array(1, 1, { value }); } },
        { "a number", [] { return vqCreateDoubleMatrix(2, 2, vqReal); } },
    };
    struct Setter {
        const char* list;
        std::function<void(vqArray_tag*)> set;
    };
    const Setter setters[] = {
        { "source", [&](vqArray_tag* in) { listener->setSourcesAndContainers(in); } },
        { "source", [&](vqArray_tag* in) { listener->setSources(in); } },
        { "container", [&](vqArray_tag* in) { listener->setContainers(in); } },
    };
    for (const Setter& setter : setters) {
        for (const auto& [what, input] : inputs) {
            SCOPED_TRACE(what);
            expectError<BadHandleCellMsgException>(BadHandleCellMsgException::Key().getName(),
                std::string("The ") + setter.list
                    + " must be a handle object or a cell array of handle objects.",
                [&] { setter.set(input()); });
            EXPECT_TRUE(nodes().empty());
        }
    }

    // The list forms check each object themselves.
    const std::vector<COSInterface*> withValue = { objects[0], value };
    expectError<InvalidHandleMsgException>(InvalidHandleMsgException::Key().getName(),
        "Invalid or deleted object.", [&] { listener->setSources(withValue); });
    expectError<InvalidHandleMsgException>(InvalidHandleMsgException::Key().getName(),
        "Invalid or deleted object.", [&] { listener->setContainers(withValue); });
    EXPECT_TRUE(nodes().empty());
    // A later good setter attaches again.
    listener->setSourcesAndContainers(array(1, 1, raw({ 0 })));
    EXPECT_EQ(1u, nodes().size());
}

TEST_F(MultiListenerTest, SeparateListsForPropertyStyleListening)
{
    listener->setEventName("Ping");
    listener->setContainers(array(1, 1, raw({ 0 })));
    listener->setSources(array(1, 2, raw({ 1, 2 })));
    EXPECT_EQ(raw({ 0 }), held(listener->getContainers()));
    EXPECT_EQ(raw({ 1, 2 }), held(listener->getSources()));
    const std::vector<std::pair<COSInterface*, COSInterface*>> separate
        = { { objects[0], objects[1] }, { objects[0], objects[2] } };
    EXPECT_EQ(separate, nodes());

    // With the flag off the array form sets both lists, the list form still only the sources.
    listener->setSeparateContainers(false);
    listener->setSources(array(1, 1, raw({ 1 })));
    EXPECT_EQ(raw({ 1 }), held(listener->getContainers()));
    listener->setSources(raw({ 2, 0 }));
    EXPECT_EQ(raw({ 1 }), held(listener->getContainers()));
    EXPECT_EQ(raw({ 2, 0 }), held(listener->getSources()));
}

TEST_F(MultiListenerTest, RemovingAnObjectDetachesItsPairsAndItsFirstOccurrence)
{
    listener->setEventName("Ping");
    listener->setContainers(raw({ 2 }));
    listener->setSources(raw({ 0, 1, 0 }));
    ASSERT_EQ(3u, nodes().size());

    listener->removeSource(objects[0]);
    EXPECT_EQ(raw({ 1, 0 }), held(listener->getSources()));
    const std::vector<std::pair<COSInterface*, COSInterface*>> left
        = { { objects[2], objects[1] }, { objects[2], objects[0] } };
    EXPECT_EQ(left, nodes());

    listener->removeContainer(objects[2]);
    EXPECT_TRUE(held(listener->getContainers()).empty());
    EXPECT_TRUE(nodes().empty());
    EXPECT_EQ(nullptr, COSInterfaceI::from(objects[2])->getListenerTable());
}

TEST_F(MultiListenerTest, TheEventMustBeDeclaredOrStandardForTheSourcesClass)
{
    const COSConnectivity kinds[]
        = { kNoConnectivity, kListConnectivity, kLeafConnectivity, kTreeConnectivity };
    const char* const names[] = { "None", "List", "Leaf", "Tree" };
    for (int kind = 0; kind < 4; ++kind) {
        COSInterfacePtr source = make(define(names[kind], kinds[kind]));
        const bool childEvents = kinds[kind] == kLeafConnectivity || kinds[kind] == kTreeConnectivity;
        struct Row {
            const char* event;
            bool accepted;
        };
        const Row rows[] = { { "Ping", true }, { "ObjectBeingDestroyed", true }, { "PreGet", true },
            { "PostGet", true }, { "PreSet", true }, { "PostSet", true }, { "ObjectChildAdded", childEvents },
            { "ObjectChildRemoved", childEvents }, { "postset", false }, { "Foo", false }, { "", false } };
        listener->setEventName("Ping");
        listener->setSourcesAndContainers(array(1, 1, { source }));
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(names[kind]) + " " + row.event);
            if (row.accepted) {
                listener->setEventName(row.event);
                EXPECT_EQ(1u, nodes().size());
            } else {
                expectError<InvalidEventMsgException>(InvalidEventMsgException::Key().getName(),
                    std::string("'") + row.event + "' is not a valid event name for class '" + names[kind]
                        + "'.",
                    [&] { listener->setEventName(row.event); });
                EXPECT_TRUE(nodes().empty());
            }
        }
        listener->setSourcesAndContainers(nullptr);
    }
}

TEST_F(MultiListenerTest, ListenAccessIsJudgedForTheStoredClient)
{
    const COSClient emitterCode(COSNameID("Emitter"), false);
    const COSClient stranger(COSNameID("Stranger"), false);
    struct Row {
        const char* who;
        const COSClient* client;
        MemberAccess access;
        bool granted;
    };
    const Row rows[] = {
        { "no client, public", nullptr, kPublicAccess, true },
        // Nothing vouches for a caller that was not kept.
        { "no client, protected", nullptr, kProtectedAccess, false },
        { "unrelated class, private", &stranger, kPrivateAccess, false },
        { "the class's own code, private", &emitterCode, kPrivateAccess, true },
        { "the library, private", COSGetSystemClient(), kPrivateAccess, true },
        // A kept copy is never the class's constructor client.
        { "constructor client, immutable", emitter->getConstructorClient(), kImmutableAccess, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        listener->setEventName("Ping");
        listener->setSourcesAndContainers(array(1, 2, raw({ 0, 1 })));
        listener->setClient(row.client);
        emitterInfo->secret->setListenAccess(row.access);
        if (row.granted) {
            listener->setEventName("Secret");
            EXPECT_EQ(4u, nodes().size());
        } else {
            expectError<ListenAccessMsgException>(ListenAccessMsgException::Key().getName(),
                "Cannot listen to the 'Secret' event of class 'Emitter'.",
                [&] { listener->setEventName("Secret"); });
            EXPECT_TRUE(nodes().empty());
        }
    }
}

// Guards against judging later setters by the client of a call that has returned.
TEST_F(MultiListenerTest, TheClientIsKeptAsACopy)
{
    {
        const COSClient emitterCode(COSNameID("Emitter"), false);
        listener->setClient(&emitterCode);
    }
    listener->setEventName("Secret");
    listener->setSourcesAndContainers(array(1, 1, raw({ 0 })));
    EXPECT_EQ(1u, nodes().size());
    ASSERT_NE(nullptr, listener->getClient());
    EXPECT_STREQ("Emitter", listener->getClient()->getClassID().getText());
}

TEST_F(MultiListenerTest, EnablingAgainRestoresThePairsWithoutAnAccessCheck)
{
    emitterInfo->secret->setListenAccess(kPublicAccess);
    const COSClient stranger(COSNameID("Stranger"), false);
    listener->setClient(&stranger);
    listener->setEventName("Secret");
    listener->setSourcesAndContainers(array(1, 3, raw({ 0, 1, 2 })));
    ASSERT_EQ(9u, nodes().size());

    listener->setEnabled(false);
    EXPECT_FALSE(listener->isEnabled());
    EXPECT_TRUE(nodes().empty());
    for (const COSInterfacePtr& object : objects)
        EXPECT_EQ(nullptr, COSInterfaceI::from(object)->getListenerTable());
    // Disabled, the setters still change the lists and check, but attach nothing.
    listener->setSources(array(1, 2, raw({ 0, 1 })));
    EXPECT_TRUE(nodes().empty());
    listener->setSources(array(1, 3, raw({ 0, 1, 2 })));

    emitterInfo->secret->setListenAccess(kPrivateAccess);
    listener->setEnabled(true);
    EXPECT_EQ(9u, nodes().size());
    listener->setEnabled(true);
    EXPECT_EQ(9u, nodes().size());
    // A setter checks again.
    EXPECT_THROW(listener->setSources(array(1, 1, raw({ 0 }))), ListenAccessMsgException);
    EXPECT_TRUE(nodes().empty());
}

// Guards against the pairs attached before a destroyed container staying attached.
TEST_F(MultiListenerTest, AnAttachThatFailsPartWayLeavesNoNode)
{
    listener->setEventName("Ping");
    listener->setSourcesAndContainers(array(1, 3, raw({ 0, 1, 2 })));
    listener->setEnabled(false);
    objects[2]->destroy(nullptr);
    ASSERT_TRUE(objects[2]->isDestroyed());

    expectError<InvalidHandleMsgException>(InvalidHandleMsgException::Key().getName(),
        "Invalid or deleted object.", [&] { listener->setEnabled(true); });
    EXPECT_TRUE(nodes().empty());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(nullptr, COSInterfaceI::from(objects[static_cast<std::size_t>(i)])->getListenerTable());

    // Without the destroyed container the rest attaches; the destroyed source is skipped by
    // the event check.
    listener->removeContainer(objects[2]);
    listener->setEnabled(false);
    listener->setEnabled(true);
    EXPECT_EQ(6u, nodes().size());
}

TEST_F(MultiListenerTest, RunningOutOfMemoryWhileAListIsReplacedRaisesTheLibrarysError)
{
    listener->setEventName("Ping");
    const std::vector<COSInterface*> three = raw({ 0, 1, 2 });
    for (const bool sources : { true, false }) {
        sweepAllocationFailures({ sources ? "sources replaced" : "containers replaced",
            [&] {
                listener->setSources(raw({ 0 }));
                listener->setContainers(raw({ 0 }));
                listener->runs = 0;
            },
            [&] {
                if (sources)
                    listener->setSources(three);
                else
                    listener->setContainers(three);
            },
            [&](bool) {
                // Nothing half-made stands in the way of the next lists.
                listener->setSources(raw({ 1 }));
                listener->setContainers(raw({ 0, 1 }));
                fire(objects[1], "Ping");
                return listener->runs == 1 ? std::string()
                                           : "the listener ran " + std::to_string(listener->runs);
            } });
    }
}

TEST_F(MultiListenerTest, RecursionLimit)
{
    EXPECT_FALSE(listener->isRecursive());
    listener->setRecursive(true);
    EXPECT_EQ(1024, listener->getRecursionLimit());
    EXPECT_TRUE(listener->isRecursive());
    listener->setRecursionLimit(-1);
    EXPECT_EQ(-1, listener->getRecursionLimit());
    EXPECT_FALSE(listener->isRecursive());
    listener->setRecursionLimit(5);
    EXPECT_TRUE(listener->isRecursive());
    listener->setRecursive(false);
    EXPECT_EQ(0, listener->getRecursionLimit());
}

TEST_F(MultiListenerTest, DestroyInsideItsOwnRunDetachesAtOnceAndDeletesAfterwards)
{
    bool deletedDuringRun = true;
    bool tableDuringRun = true;
    replaceListener([&](Counting* self) {
        self->destroy();
        deletedDuringRun = deleted;
        tableDuringRun = COSInterfaceI::from(objects[0])->getListenerTable() != nullptr;
    });
    listener->setEventName("Ping");
    listener->setSourcesAndContainers(array(1, 1, raw({ 0 })));
    fire(objects[0], "Ping");
    EXPECT_FALSE(tableDuringRun);
    EXPECT_FALSE(deletedDuringRun);
    EXPECT_TRUE(deleted);
}

} // namespace
} // namespace tesk
