// The object properties of the event data classes: Source, and the objects the leaf
// classes show (Instance, AffectedObject, OldParent, NewParent, Child).
#pragma once

#include <cstdint>

#include <tesk/COSInterfacePtr.h>

#include "meta/COSPropT.h"

namespace tesk {

class COSEventData;

/// What the object properties of event data share: the value is a new 1-by-1 object array
/// of the object that the event data names, or a 0-by-0 "handle" array when the object has
/// no event data, the data is of another kind or names no object; no caller may set it.
class EventDataObjectPropT : public COSPropT {
public:
    /// DefaultAllowed, CopyAllowed, GetObservable, SetObservable, InspectAllowed, Visible: the
    /// word of every property of the event data classes.
    static constexpr std::uint32_t kAttributes = kDefaultAllowed | kCopyAllowed | kListenerGetAllowed
        | kListenerSetAllowed | kInspectAllowed | kVisible;
    static_assert(kAttributes == 3012);

    using COSPropT::COSPropT;

    COSValue getValue(COSInterface* object) override;
    /// Refused whatever the caller's access: the data is the event's.
    void setValue(COSInterface*, COSValue) override { refuseSet(); }
    void releaseValue(COSInterface*, COSValue value) override;
    /// The shown object, uncounted; it stays alive while the event data holds it.
    Enumeration<COSInterface*> getInterfaces(const COSClient* client, COSInterface* object) override;
    Enumeration<vqArray_tag*> getDVArrays(const COSClient*, COSInterface*) override { return {}; }

protected:
    /// The object the property shows, from the object's event data; null for none.
    virtual COSInterfacePtr getShownObject(COSEventData* data) const = 0;

private:
    COSInterfacePtr shownObject(COSInterface* object) const;
};

/// Source: the object that sent the event.
class EventDataSourcePI final : public EventDataObjectPropT {
public:
    using EventDataObjectPropT::EventDataObjectPropT;

protected:
    COSInterfacePtr getShownObject(COSEventData* data) const override;
};

/// AffectedObject of a property event: the object whose property was got or set.
class PropertyEventAffectedObjectPI final : public EventDataObjectPropT {
public:
    using EventDataObjectPropT::EventDataObjectPropT;

protected:
    COSInterfacePtr getShownObject(COSEventData* data) const override;
};

/// The properties that show one object of a kind of event data; each leaf asks its kind.
class EventPropertyObjectPI : public EventDataObjectPropT {
public:
    using EventDataObjectPropT::EventDataObjectPropT;

    /// The object shown; null when the data is not of the leaf's kind or names none. A
    /// counted reference: the array is built from it before it is given back.
    virtual COSInterfacePtr getPropertyObject(COSEventData* data) const = 0;

protected:
    COSInterfacePtr getShownObject(COSEventData* data) const override { return getPropertyObject(data); }
};

/// Instance of a class-instance event.
class ClassInstanceEventInstancePI final : public EventPropertyObjectPI {
public:
    using EventPropertyObjectPI::EventPropertyObjectPI;
    COSInterfacePtr getPropertyObject(COSEventData* data) const override;
};

/// OldParent of a parent event.
class ParentEventOldParentPI final : public EventPropertyObjectPI {
public:
    using EventPropertyObjectPI::EventPropertyObjectPI;
    COSInterfacePtr getPropertyObject(COSEventData* data) const override;
};

/// NewParent of a parent event.
class ParentEventNewParentPI final : public EventPropertyObjectPI {
public:
    using EventPropertyObjectPI::EventPropertyObjectPI;
    COSInterfacePtr getPropertyObject(COSEventData* data) const override;
};

/// Child of a child event.
class ChildEventChildPI final : public EventPropertyObjectPI {
public:
    using EventPropertyObjectPI::EventPropertyObjectPI;
    COSInterfacePtr getPropertyObject(COSEventData* data) const override;
};

} // namespace tesk
