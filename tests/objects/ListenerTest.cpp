// Listeners: the table of an object, the order of a notification, recursion limits, errors
// from callbacks and listeners destroyed, attached or detached while a notification runs.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSListener.h>
#include <tesk/COSMsgException.h>
#include <tesk/Hashtable.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "objects/COSEventDataI.h"
#include "objects/COSListenerI.h"
#include "objects/ListenerNode.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

using test::Node;

std::vector<std::string> gLog;

// Writes its label into the log, then runs the action (which may raise).
class Recorder : public COSListenerOp {
public:
    Recorder(std::string label, std::function<void()> action, bool* deleted)
        : label_(std::move(label))
        , action_(std::move(action))
        , deleted_(deleted)
    {
    }
    ~Recorder() override
    {
        if (deleted_)
            *deleted_ = true;
    }
    void execute(COSEventData*) override
    {
        gLog.push_back(label_);
        if (action_)
            action_();
    }

private:
    std::string label_;
    std::function<void()> action_;
    bool* deleted_;
};

struct NotAStandardError { };

class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }

    // Listeners a test leaves alive go at its end, so that nothing leaks.
    void TearDown() override
    {
        for (auto& [listener, deleted] : made_)
            if (!*deleted)
                listener->destroy();
    }

    COSListenerI* make(std::string label, std::function<void()> action = {})
    {
        bool* deleted = &flags_.emplace_back(false);
        auto* listener = static_cast<COSListenerI*>(
            COSListener::createListener(new Recorder(std::move(label), std::move(action), deleted)));
        made_.emplace_back(listener, deleted);
        return listener;
    }
    COSListenerI* listen(std::string label, std::function<void()> action = {})
    {
        COSListenerI* listener = make(std::move(label), std::move(action));
        listener->attach(object, object, event);
        return listener;
    }
    // Sends the event of the object itself.
    void fire(COSInterface* source = nullptr)
    {
        COSChildEventDataI data(event, source ? source : static_cast<COSInterface*>(object), nullptr);
        object->send(nullptr, event, &data);
    }
    // Whether the listener's operation went, that is the listener was deleted.
    bool isDeleted(COSListenerI* listener) const
    {
        // The newest entry: a deleted listener's address may come back.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (it->first == listener)
                return *it->second;
        return false;
    }
    COSInterfaceI* obj() { return static_cast<COSInterfaceI*>(static_cast<COSInterface*>(object)); }

    COSInterfacePtr object = new Node("O");
    COSNameID event { "Changed" };

private:
    std::deque<bool> flags_;
    std::vector<std::pair<COSListenerI*, bool*>> made_;
};

TEST_F(ListenerTest, TableComesWithTheFirstListenerAndGoesWithTheLast)
{
    fire();
    EXPECT_EQ(nullptr, obj()->getListenerTable());

    COSInterfacePtr propA = new Node("A");
    COSInterfacePtr propB = new Node("B");
    const COSNameID postSet = COSInterface::getPostSetEvent();
    COSListenerI* onA = make("A");
    COSListenerI* onB = make("B");
    onA->attach(object, propA, postSet);
    onB->attach(object, propB, postSet);
    ASSERT_NE(nullptr, obj()->getListenerTable());
    EXPECT_EQ(51u, obj()->getListenerTable()->getBucketCount());
    EXPECT_EQ(2u, obj()->getListenerTable()->getCount());

    // The property is the source: its listeners are kept apart from the other's.
    COSChildEventDataI data(postSet, propB, nullptr);
    object->send(nullptr, postSet, &data);
    EXPECT_EQ((std::vector<std::string> { "B" }), gLog);

    onA->destroy();
    EXPECT_EQ(1u, obj()->getListenerTable()->getCount());
    onB->detach(object, propB, postSet);
    EXPECT_EQ(nullptr, obj()->getListenerTable());
    EXPECT_TRUE(onB->getNodes().empty());

    onB->attach(object, propB, postSet);
    ASSERT_NE(nullptr, obj()->getListenerTable());
    EXPECT_EQ(51u, obj()->getListenerTable()->getBucketCount());
    onB->destroy();
    EXPECT_EQ(nullptr, obj()->getListenerTable());
}

// A table an object lets go of may be the one the next first listener of any object takes: it
// must come as new, with nothing left of the chains it had.
TEST_F(ListenerTest, ATableLetGoOfComesBackEmpty)
{
    COSInterfacePtr prop = new Node("P");
    const COSNameID postSet = COSInterface::getPostSetEvent();
    COSListenerI* onProp = make("Prop");
    onProp->attach(object, prop, postSet);
    COSListenerI* onObject = listen("Object");
    onProp->destroy();
    onObject->destroy();
    ASSERT_EQ(nullptr, obj()->getListenerTable());

    COSInterfacePtr other = new Node("Other");
    make("Late")->attach(other, other, COSNameID("Elsewhere"));
    const ListenerTable* table
        = static_cast<COSInterfaceI*>(static_cast<COSInterface*>(other))->getListenerTable();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(1u, table->getCount());
    for (auto kind :
        { ListenerTable::kPreGet, ListenerTable::kPostGet, ListenerTable::kPreSet, ListenerTable::kPostSet })
        EXPECT_FALSE(table->hearsPropertyEvent(kind)) << int(kind);
    EXPECT_EQ(nullptr, table->get(ListenerPair(prop, postSet)));
    EXPECT_EQ(nullptr, table->get(ListenerPair(object, event)));
}

// The only listener detaches itself while it runs and attaches elsewhere and here again: the
// table let go of in the middle of the notification may serve either object, never both.
TEST_F(ListenerTest, ATableLetGoOfDuringANotificationServesOneObjectOnly)
{
    COSInterfacePtr other = new Node("Other");
    auto* const otherObject = static_cast<COSInterfaceI*>(static_cast<COSInterface*>(other));
    COSListenerI* elsewhere = make("Elsewhere");
    COSListenerI* again = make("Again");
    COSListenerI* self = nullptr;
    bool once = true;
    self = listen("Self", [&] {
        if (!std::exchange(once, false))
            return;
        self->detach(object, object, event);
        EXPECT_EQ(nullptr, obj()->getListenerTable());
        elsewhere->attach(other, other, event);
        again->attach(object, object, event);
    });
    fire();
    EXPECT_EQ((std::vector<std::string> { "Self" }), gLog);
    ASSERT_NE(nullptr, obj()->getListenerTable());
    ASSERT_NE(nullptr, otherObject->getListenerTable());
    EXPECT_NE(obj()->getListenerTable(), otherObject->getListenerTable());
    EXPECT_EQ(1u, obj()->getListenerTable()->getCount());
    EXPECT_EQ(1u, otherObject->getListenerTable()->getCount());

    gLog.clear();
    fire();
    EXPECT_EQ((std::vector<std::string> { "Again" }), gLog);
    gLog.clear();
    other->send(nullptr, event, nullptr);
    EXPECT_EQ((std::vector<std::string> { "Elsewhere" }), gLog);
}

// The empty tables a thread keeps for its next listeners are freed when the thread ends.
TEST(ListenerTableTest, TablesAThreadKeptGoWithTheThread)
{
    // The first table learns the property events' names, which this thread's names serve.
    ListenerTable::release(ListenerTable::make());
    const long live = utsim::liveBlocks();
    std::thread([] {
        ListenerTable* tables[] = { ListenerTable::make(), ListenerTable::make() };
        for (ListenerTable* table : tables)
            ListenerTable::release(table);
    }).join();
    EXPECT_EQ(live, utsim::liveBlocks());
}

TEST_F(ListenerTest, NewestRunsFirstAndEachAttachmentRunsOnce)
{
    COSListenerI* a = listen("A");
    COSListenerI* b = listen("B");
    COSListenerI* c = listen("C");
    fire();
    EXPECT_EQ((std::vector<std::string> { "C", "B", "A" }), gLog);

    // Taking a node out of the middle keeps the head and the rest of the chain.
    b->detach(object, object, event);
    b->attach(object, object, event);
    b->attach(object, object, event);
    gLog.clear();
    fire();
    EXPECT_EQ((std::vector<std::string> { "B", "B", "C", "A" }), gLog);

    b->detach(object, object, event);
    EXPECT_EQ(1u, b->getNodes().size());
    a->detach(object, object, COSNameID("Other"));
    COSInterfacePtr stranger = new Node("X");
    a->detach(object, stranger, event);
    EXPECT_EQ(1u, a->getNodes().size());
    gLog.clear();
    fire();
    EXPECT_EQ((std::vector<std::string> { "B", "C", "A" }), gLog);

    for (COSListenerI* listener : { a, b, c })
        listener->destroy();
    EXPECT_EQ(nullptr, obj()->getListenerTable());
}

// More sources than the table has buckets: chains share buckets, and a chain whose newest node
// goes, or whose last node goes, must leave the other chains of its bucket as they were.
TEST_F(ListenerTest, ChainsSharingABucketKeepTheirOwnListeners)
{
    constexpr int kSources = 160;
    std::vector<COSInterfacePtr> sources;
    // Each source's listeners, newest first, with their labels.
    std::vector<std::vector<std::pair<COSListenerI*, std::string>>> chains(kSources);
    for (int i = 0; i < kSources; ++i) {
        sources.push_back(new Node("S" + std::to_string(i)));
        // Every third source gets a second, newer listener.
        for (int k = 0; k < (i % 3 == 0 ? 2 : 1); ++k) {
            const std::string label = std::to_string(i) + "/" + std::to_string(k);
            COSListenerI* listener = make(label);
            listener->attach(object, sources.back(), event);
            auto& chain = chains[static_cast<std::size_t>(i)];
            chain.emplace(chain.begin(), listener, label);
        }
    }
    auto expectChains = [&](const char* stage) {
        std::uint32_t listened = 0;
        for (int i = 0; i < kSources; ++i) {
            const auto& chain = chains[static_cast<std::size_t>(i)];
            std::vector<std::string> expected;
            for (const auto& [listener, label] : chain)
                expected.push_back(label);
            listened += !chain.empty();
            gLog.clear();
            fire(sources[static_cast<std::size_t>(i)]);
            EXPECT_EQ(expected, gLog) << stage << ", source " << i;
        }
        ASSERT_NE(nullptr, obj()->getListenerTable()) << stage;
        EXPECT_EQ(listened, obj()->getListenerTable()->getCount()) << stage;
    };
    expectChains("attached");

    // The newest of a two-node chain, the only node of a one-node chain, by turns.
    for (int i = 0; i < kSources; i += 2) {
        auto& chain = chains[static_cast<std::size_t>(i)];
        chain.front().first->destroy();
        chain.erase(chain.begin());
    }
    expectChains("half detached");

    // Handing the table over walks every chain once: each node goes, each listener lives on.
    void* table = omStealListenerList(object);
    omSetListenerList(object, table);
    expectChains("handed back");
    obj()->setListenerTable(nullptr);
    for (const auto& chain : chains)
        for (const auto& [listener, label] : chain)
            EXPECT_TRUE(listener->getNodes().empty()) << label;
}

TEST_F(ListenerTest, RecursionLimitBoundsReentry)
{
    for (int limit : { 0, 1, 3 }) {
        gLog.clear();
        int entries = 0;
        COSListenerI* self = listen("L", [&] {
            if (++entries < 10)
                fire();
        });
        self->setRecursionLimit(limit);
        fire();
        EXPECT_EQ(limit + 1, entries) << limit;
        EXPECT_EQ(0u, self->getDepth());
        EXPECT_EQ(0u, self->getHoldCount());
        self->destroy();
    }
    COSListenerI* listener = make("N");
    listener->setRecursionLimit(-1);
    EXPECT_EQ(-1, listener->getRecursionLimit());
    listener->destroy();
}

TEST_F(ListenerTest, FailingCallbacksKeepTheContextsBalanced)
{
    const int allocDepth = vqsim::allocListDepth();
    const int arrayDepth = vqsim::arrayListDepth();
    const long arrays = vqsim::liveArrays();

    listen("A");
    listen("Throws", [] {
        vqCreateDoubleMatrix(1, 1, vqReal);
        throw std::runtime_error("listener failed");
    });
    fire();
    EXPECT_EQ((std::vector<std::string> { "Throws", "A" }), gLog);
    EXPECT_EQ(allocDepth, vqsim::allocListDepth());
    EXPECT_EQ(arrayDepth, vqsim::arrayListDepth());
    EXPECT_EQ(arrays, vqsim::liveArrays());
}

// A kind of opaque array whose clean-up raises: a listener's temporary that fails as it goes.
vqOpaqueKind* failingCleanupKind()
{
    static vqOpaqueKind* kind = [] {
        vqOpaqueInterface table {};
        table.destroyArrayContents = [](vqArray_tag*) { throw std::runtime_error("clean-up failed"); };
        return vqSubclassOpaqueArray("ListenerTestFailingCleanup", &table);
    }();
    return kind;
}

// A nested notification whose newest listener is over its recursion limit: the older one that
// runs makes its temporary in that notification's contexts, which free it when it ends.
TEST_F(ListenerTest, TheFirstListenerThatRunsEntersTheNotificationsContexts)
{
    const int allocDepth = vqsim::allocListDepth();
    const int arrayDepth = vqsim::arrayListDepth();
    const long arrays = vqsim::liveArrays();
    long leftByNested = -1;
    listen("Older", [] { vqCreateDoubleMatrix(1, 1, vqReal); });
    listen("Newest", [&] {
        const long before = vqsim::liveArrays();
        fire();
        leftByNested = vqsim::liveArrays() - before;
    });
    fire();
    EXPECT_EQ((std::vector<std::string> { "Newest", "Older", "Older" }), gLog);
    EXPECT_EQ(0, leftByNested);
    EXPECT_EQ(allocDepth, vqsim::allocListDepth());
    EXPECT_EQ(arrayDepth, vqsim::arrayListDepth());
    EXPECT_EQ(arrays, vqsim::liveArrays());
}

// The temporaries are left inside the listeners' error handling: a failing clean-up is dropped
// like a failing listener, the others still hear the event and the rest of the temporaries go.
TEST_F(ListenerTest, TemporaryWhoseCleanUpFailsIsDroppedLikeAListenerError)
{
    const int allocDepth = vqsim::allocListDepth();
    const int arrayDepth = vqsim::arrayListDepth();
    const long arrays = vqsim::liveArrays();

    listen("A", [] { vqCreateDoubleMatrix(1, 1, vqReal); });
    listen("Fails", [] {
        vqCreateOpaqueMatrix(1, 1, failingCleanupKind());
        vqCreateDoubleMatrix(1, 1, vqReal);
    });
    listen("B", [] { vqCreateOpaqueMatrix(1, 1, failingCleanupKind()); });
    fire();
    EXPECT_EQ((std::vector<std::string> { "B", "Fails", "A" }), gLog);
    EXPECT_EQ(allocDepth, vqsim::allocListDepth());
    EXPECT_EQ(arrayDepth, vqsim::arrayListDepth());
    EXPECT_EQ(arrays, vqsim::liveArrays());
}

TEST_F(ListenerTest, ForeignErrorLeavesTheListenerUsable)
{
    const int allocDepth = vqsim::allocListDepth();
    const int arrayDepth = vqsim::arrayListDepth();
    bool raise = true;
    listen("A");
    COSListenerI* odd = listen("Odd", [&] {
        if (raise)
            throw NotAStandardError {};
    });
    EXPECT_THROW(fire(), NotAStandardError);
    EXPECT_EQ((std::vector<std::string> { "Odd" }), gLog);
    EXPECT_EQ(0u, odd->getDepth());
    EXPECT_EQ(0u, odd->getHoldCount());
    EXPECT_EQ(allocDepth, vqsim::allocListDepth());
    EXPECT_EQ(arrayDepth, vqsim::arrayListDepth());

    raise = false;
    gLog.clear();
    fire();
    EXPECT_EQ((std::vector<std::string> { "Odd", "A" }), gLog);
}

TEST_F(ListenerTest, ForeignErrorStillDeletesAListenerDestroyedMeanwhile)
{
    COSListenerI* self = nullptr;
    self = listen("Self", [&] {
        self->destroy();
        throw NotAStandardError {};
    });
    EXPECT_THROW(fire(), NotAStandardError);
    EXPECT_TRUE(isDeleted(self));
    EXPECT_EQ(nullptr, obj()->getListenerTable());
}

TEST_F(ListenerTest, SelfDestroyedListenerFinishesAndGoesWithTheOutermostNotification)
{
    bool deletedDuringNested = true;
    int entries = 0;
    COSListenerI* self = nullptr;
    self = listen("Self", [&] {
        ++entries;
        self->destroy();
        EXPECT_FALSE(isDeleted(self));
        fire();
        deletedDuringNested = isDeleted(self);
        gLog.push_back("finished");
    });
    self->setRecursionLimit(5);
    fire();
    EXPECT_EQ(1, entries);
    EXPECT_FALSE(deletedDuringNested);
    EXPECT_EQ((std::vector<std::string> { "Self", "finished" }), gLog);
    EXPECT_TRUE(isDeleted(self));
    EXPECT_EQ(nullptr, obj()->getListenerTable());
}

TEST_F(ListenerTest, ChangesDuringANotificationFollowTheSnapshot)
{
    COSListenerI* victim = listen("Victim");
    COSListenerI* detached = listen("Detached");
    COSListenerI* late = make("Late");
    bool once = true;
    listen("First", [&] {
        if (!std::exchange(once, false))
            return;
        victim->destroy();
        late->attach(object, object, event);
        detached->detach(object, object, event);
    });
    fire();
    EXPECT_EQ((std::vector<std::string> { "First", "Detached" }), gLog);
    EXPECT_TRUE(isDeleted(victim));

    gLog.clear();
    fire();
    EXPECT_EQ((std::vector<std::string> { "Late", "First" }), gLog);
    late->destroy();
}

// Chains as long as the snapshot's inline room, and longer: listeners the first one destroys
// are skipped, kept until the notification lets go, and then deleted.
TEST_F(ListenerTest, ListenersDestroyedDuringALongChainAreSkippedThenDeleted)
{
    for (int length : { 1, 16, 17, 40 }) {
        gLog.clear();
        std::vector<COSListenerI*> chain;
        for (int i = 0; i + 1 < length; ++i)
            chain.push_back(listen(std::to_string(i)));
        bool deletedDuringRun = false;
        bool once = true;
        chain.push_back(listen(std::to_string(length - 1), [&] {
            if (!std::exchange(once, false))
                return;
            for (std::size_t i = 1; i + 1 < chain.size(); i += 2)
                chain[i]->destroy();
            for (std::size_t i = 1; i + 1 < chain.size(); i += 2)
                deletedDuringRun = deletedDuringRun || isDeleted(chain[i]);
        }));
        std::vector<std::string> expected;
        for (int i = length - 1; i >= 0; --i)
            if (i == length - 1 || i % 2 == 0)
                expected.push_back(std::to_string(i));
        fire();
        EXPECT_EQ(expected, gLog) << length;
        EXPECT_FALSE(deletedDuringRun) << length;
        for (std::size_t i = 0; i < chain.size(); ++i)
            EXPECT_EQ(i % 2 == 1 && i + 1 < chain.size(), isDeleted(chain[i])) << length << " " << i;

        gLog.clear();
        fire();
        EXPECT_EQ(expected, gLog) << length;
        for (std::size_t i = 0; i < chain.size(); ++i)
            if (!isDeleted(chain[i]))
                chain[i]->destroy();
        EXPECT_EQ(nullptr, obj()->getListenerTable()) << length;
    }
}

TEST_F(ListenerTest, DestroyOfAnIdleListenerDeletesItAtOnce)
{
    COSListenerI* listener = listen("A");
    listener->destroy();
    EXPECT_TRUE(isDeleted(listener));
    EXPECT_EQ(nullptr, obj()->getListenerTable());
}

TEST_F(ListenerTest, DestroyedOrMissingContainerTakesNoListener)
{
    obj()->makeDeleted();
    COSListenerI* listener = make("A");
    expectError<InvalidHandleMsgException>(InvalidHandleMsgException::Key().getName(),
        "Invalid or deleted object.", [&] { listener->attach(object, object, event); });
    EXPECT_TRUE(listener->getNodes().empty());
    EXPECT_EQ(nullptr, obj()->getListenerTable());
    EXPECT_THROW(listener->attach(nullptr, object, event), InvalidHandleMsgException);
    EXPECT_TRUE(listener->getNodes().empty());
}

// Guards against a listener that fails only at its first notification, or waits for no event.
TEST_F(ListenerTest, NullOperationSourceOrEventNameIsRefused)
{
    expectError<vq::ArrayException>(component_DOVRIK::catalog_class::key_NullListenerOperation().getName(),
        "A listener needs an operation to run.", [] { (void)COSListener::createListener(nullptr); });

    COSListenerI* listener = make("A");
    expectError<InvalidHandleMsgException>(InvalidHandleMsgException::Key().getName(),
        "Invalid or deleted object.", [&] { listener->attach(object, nullptr, event); });
    for (const COSNameID& nameless : { COSNameID(), COSNameID("") })
        expectError<InvalidEventMsgException>(InvalidEventMsgException::Key().getName(),
            "'' is not a valid event name for class ''.",
            [&] { listener->attach(object, object, nameless); });
    EXPECT_TRUE(listener->getNodes().empty());
    EXPECT_EQ(nullptr, obj()->getListenerTable());
}

TEST_F(ListenerTest, ReplacingOrHandingOverTheTable)
{
    COSListenerI* a = listen("A");
    COSListenerI* b = listen("B");

    void* table = omStealListenerList(object);
    ASSERT_NE(nullptr, table);
    fire();
    EXPECT_TRUE(gLog.empty());
    omSetListenerList(object, table);
    // Handing the object the table it has keeps it as it is.
    omSetListenerList(object, table);
    fire();
    EXPECT_EQ((std::vector<std::string> { "B", "A" }), gLog);
    EXPECT_EQ(1u, a->getNodes().size());

    // The old table goes with every node in it; the listeners live on.
    obj()->setListenerTable(nullptr);
    EXPECT_TRUE(a->getNodes().empty());
    EXPECT_TRUE(b->getNodes().empty());
    a->destroy();
    b->destroy();
}

TEST_F(ListenerTest, FreedObjectLeavesItsListenersWithoutNodes)
{
    COSListenerI* a = make("A");
    {
        COSInterfacePtr other = new Node("Other");
        a->attach(other, other, event);
        a->attach(object, object, event);
        EXPECT_EQ(2u, a->getNodes().size());
    }
    ASSERT_EQ(1u, a->getNodes().size());
    EXPECT_EQ(static_cast<COSInterface*>(object), a->getNodes().front()->getContainer());
    a->destroy();
    EXPECT_EQ(nullptr, obj()->getListenerTable());
}

} // namespace
} // namespace tesk
