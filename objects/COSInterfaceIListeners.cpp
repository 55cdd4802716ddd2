// The listener table of an object: sending events, entering and removing listener nodes,
// replacing or handing over the whole table.
#include <stdexcept>
#include <utility>
#include <vector>

#include <tesk/COSEventInfo.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"
#include "objects/ListenerNode.h"

namespace tesk {

namespace {

// Deletes every node of a table taken from its object. The walk reads each next link before
// the node goes, and gathers nothing: this runs on the destruction road, which must not fail.
// A deleted node leaves its listener; the chains of a table no object holds stay as they are.
template <class Each>
void deleteNodesOf(COSInterfaceI::ListenerTable& table, Each&& beforeDelete)
{
    table.forEachChain([&](ListenerNode* head) {
        for (ListenerNode* node = head; node;) {
            ListenerNode* const next = node->getNext();
            beforeDelete(node);
            ListenerNode::discard(node);
            node = next;
        }
    });
}

} // namespace

inline ListenerNode* COSInterfaceI::listenersOf(COSInterface* source, const COSNameID& event) const
{
    return listenerTable_ ? listenerTable_->find(source, event) : nullptr;
}

void COSInterfaceI::send(const COSClient*, COSNameID event, COSEventData* data)
{
    if (!listenerTable_)
        return;
    // Without event data the event is the object's own.
    COSInterface* const source = data ? static_cast<COSInterface*>(data->getSource()) : this;
    if (ListenerNode* head = listenersOf(source, event))
        head->execute(data);
}

// Property events. The event data is built only when someone listens to that event of that
// property here, and the event's name only when the object's listener table hears that event
// of some property: a set nobody watches costs no more than the store, whatever else of the
// object is watched.

namespace {

// Told by the accessor itself: comparing function addresses is no constant in every build.
template <COSNameID (*Event)()>
struct KindOfEvent;
template <>
struct KindOfEvent<&COSInterface::getPreGetEvent> {
    static constexpr ListenerTable::EventKind value = ListenerTable::kPreGet;
};
template <>
struct KindOfEvent<&COSInterface::getPostGetEvent> {
    static constexpr ListenerTable::EventKind value = ListenerTable::kPostGet;
};
template <>
struct KindOfEvent<&COSInterface::getPreSetEvent> {
    static constexpr ListenerTable::EventKind value = ListenerTable::kPreSet;
};
template <>
struct KindOfEvent<&COSInterface::getPostSetEvent> {
    static constexpr ListenerTable::EventKind value = ListenerTable::kPostSet;
};

} // namespace

template <COSNameID (*Event)()>
inline void COSInterfaceI::sendPropertyEvent(COSInterface* property)
{
    // The look at the table stays apart from the sending, so that an object nobody watches
    // pays for the test alone.
    if (class_ && listenerTable_ && listenerTable_->hearsPropertyEvent(KindOfEvent<Event>::value))
        sendWatchedPropertyEvent<Event>(property);
}

template <COSNameID (*Event)()>
[[gnu::noinline]] void COSInterfaceI::sendWatchedPropertyEvent(COSInterface* property)
{
    // Kept here: the accessor hands out a counted copy on every call.
    static const COSNameID name = Event();
    ListenerNode* const listeners = listenersOf(property, name);
    if (!listeners)
        return;
    // Straight to the chain found: send would look it up again, through a counted reference
    // to the source.
    COSPropertyEventDataI data(name, property, this);
    listeners->execute(&data);
}

void COSInterfaceI::notifyPreSet(COSInterface* property)
{
    sendPropertyEvent<&getPreSetEvent>(property);
}
void COSInterfaceI::notifyPostSet(COSInterface* property)
{
    sendPropertyEvent<&getPostSetEvent>(property);
}
void COSInterfaceI::notifyPreGet(COSInterface* property)
{
    sendPropertyEvent<&getPreGetEvent>(property);
}
void COSInterfaceI::notifyPostGet(COSInterface* property)
{
    sendPropertyEvent<&getPostGetEvent>(property);
}

namespace {

// Tells the event's description that a listener came or went; held keeps the event meanwhile,
// or is empty when the event is borrowed.
[[gnu::noinline]] void tellEventDescription(
    COSInterface* source, COSInterface* event, COSInterfacePtr held, bool added)
{
    COSEventInfo* const info = cosiToEvent(event);
    if (!info)
        return;
    // The notice runs code of the event's own, which may let go of the class.
    if (!held)
        held = COSInterfacePtr(event);
    if (added)
        info->notifyAdd(COSInterfacePtr(source));
    else
        info->notifyRemove(COSInterfacePtr(source));
}

} // namespace

// Every attach and detach asks; most sources' classes declare no event, and the answer then
// costs no handle.
inline void COSInterfaceI::notifyEventDescription(
    COSInterface* source, const COSNameID& eventName, bool added)
{
    if (!source)
        return;
    if (COSInterfaceI* const instance = COSInterfaceI::from(source)) {
        // Borrowed: the class's event table holds the event.
        if (instance->class_)
            if (COSInterface* const event = instance->class_->findEvent(eventName))
                tellEventDescription(source, event, nullptr, added);
        return;
    }
    COSClass* const cls = source->getClass();
    if (!cls)
        return;
    COSInterfacePtr held = cls->getEvent(eventName);
    if (COSInterface* const event = held)
        tellEventDescription(source, event, std::move(held), added);
}

void COSInterfaceI::addListener(ListenerNode* node, COSInterface* source, const COSNameID& eventName)
{
    // Nothing would ever free a table made now.
    if (getLifeState() == kDestroyed)
        throwError<InvalidHandleMsgException>();
    notifyEventDescription(source, eventName, true);

    if (!listenerTable_)
        listenerTable_ = ListenerTable::make();
    listenerTable_->enter(node);
}

void COSInterfaceI::removeListener(ListenerNode* node, COSInterface* source, const COSNameID& eventName)
{
    if (listenerTable_) {
        listenerTable_->leave(node);
        node->remove();
        if (listenerTable_->getCount() == 0)
            ListenerTable::release(std::exchange(listenerTable_, nullptr));
    }
    notifyEventDescription(source, eventName, false);
}

void COSInterfaceI::setListenerTable(ListenerTable* table)
{
    // The table it already has would be freed and then installed.
    if (table && table == listenerTable_)
        return;
    if (ListenerTable* old = stealListenerTable()) {
        deleteNodesOf(*old, [](ListenerNode*) {});
        ListenerTable::release(old);
    }
    listenerTable_ = table;
}

void COSInterfaceI::releaseListenerTableUnnotified()
{
    ListenerTable* const old = stealListenerTable();
    if (!old)
        return;
    deleteNodesOf(*old, [](ListenerNode* node) { node->forgetContainer(); });
    ListenerTable::release(old);
}

void COSInterfaceI::notifyExternalEvent(COSNameID eventName, COSEventData* data, vqArray_tag* userData)
{
    auto* const own = dynamic_cast<COSEventDataI*>(data);
    if (!own)
        throw std::invalid_argument("notifyExternalEvent takes only event data made by the class system");
    own->setSource(this);
    own->setEventID(std::move(eventName));

    struct DropUserData {
        COSEventDataI* data;
        ~DropUserData() { data->setStoredUserData(nullptr); }
    } dropUserData { own };

    if (userData) {
        // Made here and held by nothing else, so destroying it cannot fail.
        vqArray_tag* const outside = vqCreateSharedCopyNotOnArrayList(userData);
        ScopeExit dropOutside([outside] { vqDestroyArray(outside); });
        vqArray_tag* const stored = vqCreateSharedDataCopy(outside);
        vqSetArrayScope(stored, 0);
        own->setStoredUserData(stored);
    }
    if (class_)
        send(class_->getClient(), own->getEventID(), own);
}

} // namespace tesk

void omSetListenerList(tesk::COSInterfacePtr object, void* table)
{
    if (auto* const instance = static_cast<tesk::COSInterfaceI*>(static_cast<tesk::COSInterface*>(object)))
        instance->setListenerTable(static_cast<tesk::COSInterfaceI::ListenerTable*>(table));
}

void* omStealListenerList(tesk::COSInterfacePtr object)
{
    auto* const instance = static_cast<tesk::COSInterfaceI*>(static_cast<tesk::COSInterface*>(object));
    return instance ? instance->stealListenerTable() : nullptr;
}
