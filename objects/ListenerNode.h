// ListenerPair, ListenerTable and ListenerNode: the keys, the table and the chains of an
// object's listeners.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include <tesk/COSNameID.h>
#include <tesk/ZeroFilledNew.h>

#include "objects/Forward.h"

namespace tesk {

class COSEventData;
class COSInterface;

/// Key of the listener table: the object whose event it is (by address) and the event.
class ListenerPair {
public:
    ListenerPair(COSInterface* source, COSNameID eventName)
        : source_(source)
        , eventName_(std::move(eventName))
    {
    }

    COSInterface* getSource() const { return source_; }
    const COSNameID& getEventName() const { return eventName_; }

    friend bool operator==(const ListenerPair& a, const ListenerPair& b)
    {
        return a.source_ == b.source_ && a.eventName_ == b.eventName_;
    }

private:
    COSInterface* source_;
    COSNameID eventName_;
};

/// An object's listener table: the chains by (source, event), made with the first listener and
/// freed with the last. The newest node of each chain stands in the table itself, so entering
/// a listener takes no entry of its own. The walk order is that of a chained table whose new
/// keys go to the head of their bucket: buckets from index 0, each newest key first.
class ListenerTable : public ZeroFilledNew {
public:
    static constexpr std::uint32_t kBuckets = 51;

    /// The four property events, and every other event.
    enum EventKind : std::uint8_t { kPreGet, kPostGet, kPreSet, kPostSet, kOtherEvent };

    /// A new empty table, one the thread kept when it has one; running out of memory raises
    /// our own error.
    static ListenerTable* make()
    {
        // Learnt here, where failing changes nothing: entering a node must not fail.
        if (!propertyEvents_[kPreGet]) [[unlikely]]
            learnPropertyEvents();
        if (ListenerTable* spare = takeSpare())
            return spare;
        return new ListenerTable;
    }
    /// Lets go of a table no object holds any more. One without chains is as new (every head
    /// null, every count zero), so the thread keeps a few for its next first listeners, which
    /// then cost neither a block nor its fill; any other table is freed.
    static void release(ListenerTable* table) noexcept;

    /// Whether some chain hears that property event, of any source. Every get and set of an
    /// object with listeners asks, before looking for its own chain.
    bool hearsPropertyEvent(EventKind kind) const { return propertyChains_[kind] != 0; }

    /// The newest node of the key's chain, or null.
    ListenerNode* get(const ListenerPair& key) const { return find(key.getSource(), key.getEventName()); }
    /// Asked on every event sent to an object with listeners: kept inline, and without a
    /// counted copy of the name.
    inline ListenerNode* find(const COSInterface* source, const COSNameID& eventName) const;
    /// Makes the node the newest of its (source, event) chain.
    void enter(ListenerNode* node);
    /// Lets the node's chain go on without it in the table: the next node, if any, takes its
    /// place. A node that is not the newest of its chain leaves the table as it is.
    void leave(ListenerNode* node);

    /// The number of chains.
    std::uint32_t getCount() const { return count_; }
    std::uint32_t getBucketCount() const { return kBuckets; }

    /// Calls fn(newest node) for every chain, in the walk order. The next chain is read before
    /// the call, so fn may free the chain it is given.
    template <class Fn>
    void forEachChain(Fn&& fn);

private:
    ListenerTable() = default;

    static std::uint32_t bucketOf(const COSInterface* source, const COSNameID& eventName)
    {
        return static_cast<std::uint32_t>(
            (static_cast<std::uint64_t>(static_cast<long>(eventName))
                + static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(source)))
            % kBuckets);
    }
    // The link that points at the newest node of the (source, event) chain, or the end of the
    // bucket's list.
    ListenerNode** linkTo(const COSInterface* source, const COSNameID& eventName);
    // A table the thread kept, or null.
    static ListenerTable* takeSpare() noexcept;
    // The identities of the four property events' names, learnt when the first table is made.
    // The names are kept until the library goes, so an identity stays theirs.
    static inline long propertyEvents_[kOtherEvent] = {};
    static void learnPropertyEvents();
    static EventKind kindOf(const COSNameID& eventName)
    {
        const long id = long(eventName);
        if (id == propertyEvents_[kPreGet])
            return kPreGet;
        if (id == propertyEvents_[kPostGet])
            return kPostGet;
        if (id == propertyEvents_[kPreSet])
            return kPreSet;
        return id == propertyEvents_[kPostSet] ? kPostSet : kOtherEvent;
    }
    void chainCame(const COSNameID& eventName)
    {
        ++count_;
        if (const EventKind kind = kindOf(eventName); kind != kOtherEvent)
            ++propertyChains_[kind];
    }
    void chainWent(const COSNameID& eventName)
    {
        // Without chains nobody hears anything; most tables lose their only chain and go.
        if (--count_ == 0) {
            std::fill(std::begin(propertyChains_), std::end(propertyChains_), 0u);
            return;
        }
        if (const EventKind kind = kindOf(eventName); kind != kOtherEvent)
            --propertyChains_[kind];
    }

    std::uint32_t count_ = 0;
    // The chains of each property event; zero from the zero-filled block.
    std::uint32_t propertyChains_[kOtherEvent];
    // Null from the zero-filled block; not cleared a second time.
    ListenerNode* heads_[kBuckets];
};

/// One attachment of a listener: it sits in the container's table under (source, event),
/// in a chain that runs from the newest node to the oldest. It counts neither object.
class ListenerNode : public ZeroFilledNew {
public:
    /// Enters the node in the container's table, then in the listener's list.
    ListenerNode(COSInterface* container, COSListenerI* listener, COSInterface* source, COSNameID eventName);
    ListenerNode(const ListenerNode&) = delete;
    ListenerNode& operator=(const ListenerNode&) = delete;

    /// Leaves the listener's list, then the container's table and chain, and frees the node; one
    /// in its listener's own room gives the room back.
    static void discard(ListenerNode* node);

    /// Unlinks the node from its chain and from the listener's list; the table entry
    /// of a head node is the caller's to fix.
    void remove();
    /// Runs every listener of the chain this node heads.
    void execute(COSEventData* eventData);

    COSInterface* getContainer() const { return container_; }
    COSListenerI* getListener() const { return listener_; }
    COSInterface* getSource() const { return source_; }
    const COSNameID& getEventName() const { return eventName_; }
    ListenerNode* getNext() const { return next_; }
    ListenerNode* getPrev() const { return prev_; }
    void setNext(ListenerNode* node) { next_ = node; }
    void setPrev(ListenerNode* node) { prev_ = node; }
    /// The container lets go of its table without calling back (it is being freed).
    void forgetContainer() { container_ = nullptr; }

private:
    // Only discard frees a node: it may sit in its listener's room.
    ~ListenerNode();

    COSInterface* container_;
    COSListenerI* listener_;
    COSInterface* source_;
    COSNameID eventName_;
    ListenerNode* next_;
    ListenerNode* prev_;
    // The next chain of the same table bucket, while this node is the newest of its chain.
    ListenerNode* bucketNext_ = nullptr;

    friend class ListenerTable;
};

inline ListenerNode* ListenerTable::find(const COSInterface* source, const COSNameID& eventName) const
{
    for (ListenerNode* head = heads_[bucketOf(source, eventName)]; head; head = head->bucketNext_) {
        if (head->source_ == source && head->eventName_ == eventName)
            return head;
    }
    return nullptr;
}

template <class Fn>
void ListenerTable::forEachChain(Fn&& fn)
{
    for (ListenerNode* bucket : heads_) {
        for (ListenerNode* head = bucket; head;) {
            ListenerNode* const following = head->bucketNext_;
            fn(head);
            head = following;
        }
    }
}

} // namespace tesk
