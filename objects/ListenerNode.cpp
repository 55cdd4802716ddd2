#include "objects/ListenerNode.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>

#include <tesk/COSMsgException.h>

#include "foundation/Assert.h"

#include "objects/COSInterfaceI.h"
#include "objects/COSListenerI.h"

namespace tesk {

ListenerNode::ListenerNode(
    COSInterface* container, COSListenerI* listener, COSInterface* source, COSNameID eventName)
    : container_(container)
    , listener_(listener)
    , source_(source)
    , eventName_(std::move(eventName))
    , next_(nullptr)
    , prev_(nullptr)
{
    static_cast<COSInterfaceI*>(container_)->addListener(this, source_, eventName_);
    if (listener_->isTearingDown())
        return;
    try {
        listener_->appendNode(this);
    } catch (const std::exception&) {
        // The node is freed on the way out, so it must not stay in the table either.
        try {
            static_cast<COSInterfaceI*>(container_)->removeListener(this, source_, eventName_);
        } catch (...) {
        }
        throw COSOutOfMemoryException();
    }
}

ListenerNode::~ListenerNode()
{
    if (!listener_->isTearingDown())
        listener_->forgetNode(this);
    if (container_)
        static_cast<COSInterfaceI*>(container_)->removeListener(this, source_, eventName_);
}

ListenerNode** ListenerTable::linkTo(const COSInterface* source, const COSNameID& eventName)
{
    ListenerNode** link = &heads_[bucketOf(source, eventName)];
    while (*link && !((*link)->source_ == source && (*link)->eventName_ == eventName))
        link = &(*link)->bucketNext_;
    return link;
}

namespace {

// Empty tables kept for the thread's next first listeners: an object that gains and loses its
// only listener in turn would otherwise make, fill and free a table each time. Under the
// address sanitizer every table goes back at once, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned kKeptTables = 0;
#else
constexpr unsigned kKeptTables = 4;
#endif

struct SpareTables {
    ListenerTable* kept[kKeptTables ? kKeptTables : 1] = {};
    unsigned count = 0;
    // Set when the thread's end has freed the kept tables: those let go later are freed too.
    bool closed = false;

    SpareTables() = default;
    SpareTables(const SpareTables&) = delete;
    SpareTables& operator=(const SpareTables&) = delete;
    ~SpareTables()
    {
        while (count != 0)
            delete kept[--count];
        closed = true;
    }
};
thread_local SpareTables tSpareTables;

} // namespace

ListenerTable* ListenerTable::takeSpare() noexcept
{
    SpareTables& spares = tSpareTables;
    return spares.count != 0 ? spares.kept[--spares.count] : nullptr;
}

void ListenerTable::release(ListenerTable* table) noexcept
{
    if (!table)
        return;
    SpareTables& spares = tSpareTables;
    if (table->count_ != 0 || spares.closed || spares.count == kKeptTables) {
        delete table;
        return;
    }
    TESK_ASSERT(std::all_of(std::begin(table->heads_), std::end(table->heads_),
                    [](ListenerNode* head) { return !head; })
            && std::all_of(std::begin(table->propertyChains_), std::end(table->propertyChains_),
                [](std::uint32_t chains) { return chains == 0; }),
        "a table without chains has no heads and no property chains");
    spares.kept[spares.count++] = table;
}

void ListenerTable::learnPropertyEvents()
{
    // In kind order.
    const COSNameID names[] = { COSInterface::getPreGetEvent(), COSInterface::getPostGetEvent(),
        COSInterface::getPreSetEvent(), COSInterface::getPostSetEvent() };
    for (std::uint8_t kind = kPreGet; kind != kOtherEvent; ++kind)
        propertyEvents_[kind] = long(names[kind]);
}

void ListenerTable::enter(ListenerNode* node)
{
    ListenerNode** const link = linkTo(node->source_, node->eventName_);
    ListenerNode* const older = *link;
    node->next_ = older;
    if (older) {
        // The node takes the older one's place in the bucket.
        node->bucketNext_ = std::exchange(older->bucketNext_, nullptr);
        older->prev_ = node;
        *link = node;
        return;
    }
    // A new key goes first in its bucket.
    ListenerNode*& bucket = heads_[bucketOf(node->source_, node->eventName_)];
    node->bucketNext_ = bucket;
    bucket = node;
    chainCame(node->eventName_);
}

void ListenerTable::leave(ListenerNode* node)
{
    ListenerNode** const link = linkTo(node->source_, node->eventName_);
    if (*link != node)
        return;
    if (ListenerNode* const next = node->next_) {
        next->bucketNext_ = node->bucketNext_;
        *link = next;
    } else {
        *link = node->bucketNext_;
        chainWent(node->eventName_);
    }
    node->bucketNext_ = nullptr;
}

void ListenerNode::discard(ListenerNode* node)
{
    COSListenerI* const listener = node->listener_;
    if (!listener->isInRoom(node)) {
        delete node;
        return;
    }
    node->~ListenerNode();
    listener->leaveRoom();
}

void ListenerNode::remove()
{
    if (next_)
        next_->prev_ = prev_;
    if (prev_)
        prev_->next_ = next_;
    next_ = nullptr;
    prev_ = nullptr;
    if (!listener_->isTearingDown())
        listener_->forgetNode(this);
}

namespace {

// The listeners of a chain as a notification starts, each held until the notification ends.
// Most chains are short: up to sixteen listeners stay on the stack, taken in one pass with
// nothing counted or cleared first; a longer chain moves them into one block with the rest,
// so that the walk is one loop either way.
class ListenerSnapshot {
public:
    ListenerSnapshot() = default;
    ~ListenerSnapshot()
    {
        for (COSListenerI* listener : *this)
            listener->releaseHold();
    }
    ListenerSnapshot(const ListenerSnapshot&) = delete;
    ListenerSnapshot& operator=(const ListenerSnapshot&) = delete;

    /// Takes and holds the listeners of the chain from the node on; those taken before a failure
    /// to make room are let go by the destructor.
    void take(ListenerNode* node)
    {
        COSListenerI** end = end_;
        for (; node && end != onStack_ + kOnStack; node = node->getNext()) {
            COSListenerI* const listener = node->getListener();
            listener->hold();
            *end++ = listener;
        }
        end_ = end;
        if (node)
            takeLongChain(node);
    }

    COSListenerI* const* begin() const { return taken_; }
    COSListenerI* const* end() const { return end_; }

private:
    static constexpr std::size_t kOnStack = 16;

    std::size_t takenCount() const { return static_cast<std::size_t>(end_ - taken_); }
    void hold(COSListenerI* listener)
    {
        listener->hold();
        *end_++ = listener;
    }
    // Out of line: a chain beyond the stack's room is counted, so that all of it takes one block.
    [[gnu::noinline]] void takeLongChain(ListenerNode* node)
    {
        std::size_t rest = 0;
        for (const ListenerNode* counted = node; counted; counted = counted->getNext())
            ++rest;
        const std::size_t onStack = takenCount();
        block_.reset(new COSListenerI*[onStack + rest]);
        std::copy(taken_, end_, block_.get());
        taken_ = block_.get();
        end_ = taken_ + onStack;
        for (; node; node = node->getNext())
            hold(node->getListener());
    }

    COSListenerI* onStack_[kOnStack];
    COSListenerI** taken_ = onStack_;
    COSListenerI** end_ = onStack_;
    std::unique_ptr<COSListenerI*[]> block_;
};

// Runs the listeners that may run, inside the `outer` runs under way (below the cap). Until one
// run has entered the notification's contexts each enters them first; the rest skip the test.
template <bool kOutermost>
void runListeners(const ListenerSnapshot& snapshot, COSEventData* eventData, ListenerTemporaries& temporaries,
    std::uint32_t outer)
{
    COSListenerI* const* next = snapshot.begin();
    COSListenerI* const* const end = snapshot.end();
    for (; next != end && !temporaries.isEntered(); ++next) {
        if ((*next)->mayRun())
            (*next)->run<kOutermost, false>(eventData, temporaries, outer);
    }
    for (; next != end; ++next) {
        if ((*next)->mayRun())
            (*next)->run<kOutermost, true>(eventData, temporaries, outer);
    }
}

} // namespace

void ListenerNode::execute(COSEventData* eventData)
{
    // Listeners, not nodes: callbacks may attach and detach freely while the walk runs.
    ListenerSnapshot snapshot;
    snapshot.take(this);
    const std::uint32_t outer = COSListenerI::getRunsUnderWay();
    if (outer >= COSListenerI::kNestedNotificationCap) [[unlikely]] {
        // Nothing runs this deep; a listener that could have run warns.
        for (COSListenerI* listener : snapshot) {
            if (listener->mayRun())
                COSListenerI::warnOfNestingCap(eventName_);
        }
        return;
    }
    ListenerTemporaries temporaries;
    if (outer == 0)
        runListeners<true>(snapshot, eventData, temporaries, outer);
    else
        runListeners<false>(snapshot, eventData, temporaries, outer);
    temporaries.leave();
}

} // namespace tesk
