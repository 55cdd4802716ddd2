// ListenerPair and ListenerNode: the keys and chains of an object's listener table.
#pragma once

#include <cstdint>

#include <tesk/COSNameID.h>
#include <tesk/Hashtable.h>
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

// Asked on every event sent to an object with listeners: kept inline.
inline std::uint64_t hashKey(const ListenerPair& key) noexcept
{
    return static_cast<std::uint64_t>(static_cast<long>(key.getEventName()))
        + static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key.getSource()));
}
inline bool keysEqual(const ListenerPair& a, const ListenerPair& b) noexcept
{
    return a == b;
}

/// An object's listener table: the chains by (source, event), made with the first listener and
/// freed with the last. The table and its bucket heads are one block.
class ListenerTable : public Hashtable<ListenerPair, ListenerNode*> {
public:
    static constexpr std::uint32_t kBuckets = 51;

    /// A new empty table; running out of memory raises our own error.
    static ListenerTable* make();
    ~ListenerTable() { releaseRoom(); }
    static void operator delete(void* block) noexcept { utFree(block); }

private:
    explicit ListenerTable(Bucket** room)
        : Hashtable(kBuckets, room, nullptr)
    {
    }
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
};

} // namespace tesk
