#include "meta/EventsEventData.h"

#include <utility>

#include <tesk/COSClass.h>
#include <tesk/COSEventData.h>
#include <tesk/COSNameID.h>

#include "meta/COSClassTemplates.h"
#include "meta/COSPropGeneric.h"
#include "meta/EventConstructorMI.h"
#include "meta/EventDataPI.h"
#include "objects/COSEventDataI.h"

namespace tesk {

namespace {

/// Adds an object property: public get, private set, no description.
template <class Implementation>
void addObjectProperty(COSClass* cls, const char* name, const char* typeName)
{
    COSDataTypePtr type = findKitPropertyType(*cls, COSNameID(typeName));
    // The class owns the description from this call on.
    cls->addProperty(new Implementation(cls->getClassID(), COSNameID(name), std::move(type), kPublicAccess,
        kPrivateAccess, EventDataObjectPropT::kAttributes, nullptr));
}

} // namespace

void EventsEventDataBase::deallocateInstance(COSInterface*, void* data)
{
    if (data)
        static_cast<COSEventData*>(data)->destroy();
}

void EventsEventData::initializeClass(COSClass* cls, const COSClient*)
{
    const COSNameID classID = cls->getClassID();
    addObjectProperty<EventDataSourcePI>(cls, "Source", "any");
    COSDataTypePtr stringType = findKitPropertyType(*cls, COSNameID("string"));
    cls->addProperty(new COSPropGenericGetID<COSEventData>(classID, COSNameID("EventName"),
        std::move(stringType), kPublicAccess, kPrivateAccess, EventDataObjectPropT::kAttributes, nullptr,
        &COSEventData::getEventID));
    cls->addMethod(new EventConstructorMI<COSEventDataI>(cls));
}

void EventsEventDataSubclass::initializeClass(COSClass* cls, const COSClient*)
{
    // Sharing the superclass's data: one COSEventData answers for every class of the chain.
    cls->addSuperclass(COSNameID("event.EventData"), true, 0, true);
    addProperties(cls);
    cls->addMethod(new PrivateConstructorMI(cls, getName()));
}

void EventsClassInstanceEvent::addProperties(COSClass* cls)
{
    addObjectProperty<ClassInstanceEventInstancePI>(cls, "Instance", "any");
}

void EventsPropertyEvent::addProperties(COSClass* cls)
{
    addObjectProperty<PropertyEventAffectedObjectPI>(cls, "AffectedObject", "handle scalar");
}

void EventsParentEvent::addProperties(COSClass* cls)
{
    addObjectProperty<ParentEventOldParentPI>(cls, "OldParent", "any");
    addObjectProperty<ParentEventNewParentPI>(cls, "NewParent", "any");
}

void EventsChildEvent::addProperties(COSClass* cls)
{
    addObjectProperty<ChildEventChildPI>(cls, "Child", "any");
}

} // namespace tesk
