#include "objects/ListenerNode.h"

#include <cstddef>
#include <exception>
#include <utility>

#include <boost/container/small_vector.hpp>

#include <tesk/COSMsgException.h>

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
    ++count_;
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
        --count_;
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

// Most chains are short: their snapshot stays on the stack, ten listeners and a few more too.
using ListenerSnapshot = boost::container::small_vector<COSListenerI*, 16>;

// Gives the holds of a snapshot back on every way out of the notification.
class SnapshotHold {
public:
    explicit SnapshotHold(const ListenerSnapshot& listeners)
        : listeners_(listeners)
    {
    }
    ~SnapshotHold()
    {
        for (COSListenerI* listener : listeners_)
            listener->releaseHold();
    }
    SnapshotHold(const SnapshotHold&) = delete;
    SnapshotHold& operator=(const SnapshotHold&) = delete;

private:
    const ListenerSnapshot& listeners_;
};

} // namespace

void ListenerNode::execute(COSEventData* eventData)
{
    // Listeners, not nodes: callbacks may attach and detach freely while the walk runs.
    std::size_t count = 0;
    for (const ListenerNode* node = this; node; node = node->next_)
        ++count;
    ListenerSnapshot snapshot(count, boost::container::default_init);
    COSListenerI** slot = snapshot.data();
    for (ListenerNode* node = this; node; node = node->next_) {
        node->listener_->hold();
        *slot++ = node->listener_;
    }

    SnapshotHold hold(snapshot);
    ListenerTemporaries temporaries;
    for (COSListenerI* listener : snapshot) {
        if (listener->mayRun() && COSListenerI::isBelowNestingCap(eventName_))
            listener->run(eventData, temporaries);
    }
    temporaries.leave();
}

} // namespace tesk
