#include "objects/COSListenerI.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "foundation/Assert.h"
#include "objects/COSInterfaceI.h"
#include "objects/ListenerNode.h"

namespace tesk {

COSListener* COSListener::createListener(COSListenerOp* op)
{
    // A listener without an operation would fail only at its first notification.
    if (!op)
        vqErrMsgId(component_DOVRIK::catalog_class::key_NullListenerOperation());
    // The listener owns the operation from the call on, also when it cannot be made.
    std::unique_ptr<COSListenerOp> owned(op);
    auto* listener = new COSListenerI(owned.get());
    owned.release();
    return listener;
}

COSListenerI::~COSListenerI()
{
    tearingDown_ = true;
    for (ListenerNode* node : nodes_)
        ListenerNode::discard(node);
    delete op_;
    nodes_.clear();
}

void COSListenerI::destroy()
{
    if (depth_ == 0 && holdCount_ == 0) {
        delete this;
        return;
    }
    destroyed_ = true;
}

void COSListenerI::attach(COSInterfacePtr container, COSInterfacePtr source, COSNameID eventName)
{
    // Only the library's own objects keep listener tables, and a node must name whose event it
    // waits for.
    if (!COSInterfaceI::from(container) || !source)
        throwError<InvalidHandleMsgException>();
    if (eventName.isEmpty() || !*eventName.getText()) {
        COSClass* const sourceClass = source->getClass();
        throwError<InvalidEventMsgException>("", sourceClass ? sourceClass->getName() : "");
    }
    makeNode(container, source, std::move(eventName));
}

void COSListenerI::makeNode(COSInterface* container, COSInterface* source, COSNameID eventName)
{
    // A node frees itself when entering the table raises; one in the room gives the room back.
    if (roomTaken_) {
        new ListenerNode(container, this, source, std::move(eventName));
        return;
    }
    roomTaken_ = true;
    try {
        ::new (static_cast<void*>(room_)) ListenerNode(container, this, source, std::move(eventName));
    } catch (...) {
        roomTaken_ = false;
        throw;
    }
}

void COSListenerI::detach(COSInterfacePtr container, COSInterfacePtr source, COSNameID eventName)
{
    COSInterface* const containerObject = container;
    COSInterface* const sourceObject = source;
    const auto found = std::find_if(nodes_.begin(), nodes_.end(), [&](ListenerNode* node) {
        return node->getContainer() == containerObject && node->getSource() == sourceObject
            && node->getEventName() == eventName;
    });
    if (found != nodes_.end())
        ListenerNode::discard(*found);
}

void COSListenerI::forgetNode(ListenerNode* node)
{
    const auto found = std::find(nodes_.begin(), nodes_.end(), node);
    if (found != nodes_.end())
        nodes_.erase(found);
}

void COSListenerI::warnOfNestingCap(const COSNameID& eventName)
{
    if (!sCapWarned) {
        sCapWarned = true;
        vqWarningMsgId(component_DOVRIK::catalog_class::key_ListenerNestingLimit(
            eventName.getText() ? eventName.getText() : "", std::to_string(kNestedNotificationCap).c_str()));
    }
}

void ListenerTemporaries::leaveOnError() noexcept
{
    // An error is under way already, and it is the one the caller hears.
    try {
        drain();
    } catch (...) {
    }
}

} // namespace tesk
