// COSListener and COSListenerOp: code run when an object sends an event.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/Export.h>

namespace tesk {

class COSEventData;

/// The code a listener runs. The listener owns it and deletes it with itself.
class TESK_API COSListenerOp {
public:
    COSListenerOp() = default;
    COSListenerOp(const COSListenerOp&) = delete;
    COSListenerOp& operator=(const COSListenerOp&) = delete;
    virtual ~COSListenerOp() = default;

    virtual void execute(COSEventData* eventData) = 0;
};

/// Connects one operation to any number of (container, source, event) triples.
class TESK_API COSListener {
public:
    COSListener() = default;
    COSListener(const COSListener&) = delete;
    COSListener& operator=(const COSListener&) = delete;
    virtual ~COSListener() = default;

    virtual int getRecursionLimit() const = 0;
    virtual void setRecursionLimit(int limit) = 0;
    /// Deletes the listener, or, while a notification runs it or holds it, marks it
    /// so that the notification deletes it when it lets go.
    virtual void destroy() = 0;
    /// Listens in the container's table to the source's event; attaching the same
    /// triple twice makes the listener run twice. A null container or source raises
    /// InvalidHandle, an empty event name invalidEvent.
    virtual void attach(COSInterfacePtr container, COSInterfacePtr source, COSNameID eventName) = 0;
    /// Drops the oldest attachment of the triple; nothing when there is none.
    virtual void detach(COSInterfacePtr container, COSInterfacePtr source, COSNameID eventName) = 0;

    /// A new listener for the operation, which it owns from the call on, also when this
    /// raises; a null operation raises NullListenerOperation.
    [[nodiscard]] static COSListener* createListener(COSListenerOp* op);
};

} // namespace tesk
