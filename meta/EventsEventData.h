// The event data classes: event.EventData and its four sealed subclasses, whose objects
// carry the data of an event to listeners written in the environment's language.
#pragma once

#include <tesk/COSClassInfo.h>

namespace tesk {

/// What the five classes share: handle classes whose objects each own one COSEventData,
/// attached after allocation, and which an explicit destroy request leaves alive.
class EventsEventDataBase : public COSClassInfo {
public:
    const char* getDescription() const override { return "Contains information about an event"; }
    /// The event data is attached later, by its getUserData or by the constructor.
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface* object, void* data) override;
    bool isOkToDestroy(const COSClient*, COSInterface*) override { return false; }
    bool canOtherClassContainThisClass(const COSNameID&) const override { return false; }
    bool canThisClassContainOtherClass(const COSNameID&) const override { return false; }
    bool isHandleClass() const override { return true; }
    MemberAccess getConnectAccess() const override { return kPrivateAccess; }
    COSConnectivity getConnectivity() const override { return kNoConnectivity; }
};

/// event.EventData: Source, EventName and a public constructor.
class EventsEventData final : public EventsEventDataBase {
public:
    const char* getName() const override { return "EventData"; }
    void initializeClass(COSClass* cls, const COSClient* client) override;
};

/// A sealed subclass of event.EventData with its own object properties and a private
/// constructor.
class EventsEventDataSubclass : public EventsEventDataBase {
public:
    void initializeClass(COSClass* cls, const COSClient* client) final;
    bool isSealed() const override { return true; }

protected:
    /// Adds the class's own properties, in their order.
    virtual void addProperties(COSClass* cls) = 0;
};

/// event.ClassInstanceEvent: Instance.
class EventsClassInstanceEvent final : public EventsEventDataSubclass {
public:
    const char* getName() const override { return "ClassInstanceEvent"; }

protected:
    void addProperties(COSClass* cls) override;
};

/// event.PropertyEvent: AffectedObject.
class EventsPropertyEvent final : public EventsEventDataSubclass {
public:
    const char* getName() const override { return "PropertyEvent"; }

protected:
    void addProperties(COSClass* cls) override;
};

/// event.ParentEvent: OldParent, then NewParent.
class EventsParentEvent final : public EventsEventDataSubclass {
public:
    const char* getName() const override { return "ParentEvent"; }

protected:
    void addProperties(COSClass* cls) override;
};

/// event.ChildEvent: Child.
class EventsChildEvent final : public EventsEventDataSubclass {
public:
    const char* getName() const override { return "ChildEvent"; }

protected:
    void addProperties(COSClass* cls) override;
};

} // namespace tesk
