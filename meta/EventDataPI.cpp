#include "meta/EventDataPI.h"

#include <tesk/COSEventData.h>
#include <tesk/COSParentEventData.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassInstanceEventDataI.h"
#include "foundation/ScopeExit.h"
#include "meta/SingletonEnum.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

/// The getter's object when the data is of its kind; null otherwise.
template <class Kind>
COSInterfacePtr objectOf(COSEventData* data, COSInterfacePtr (Kind::*getter)() const)
{
    const auto* event = dynamic_cast<const Kind*>(data);
    return event ? (event->*getter)() : COSInterfacePtr();
}

} // namespace

COSInterfacePtr EventDataObjectPropT::shownObject(COSInterface* object) const
{
    // Every event data object keeps its data as a COSEventData*, under each class of its chain.
    auto* data = static_cast<COSEventData*>(dataOf(object));
    return data ? getShownObject(data) : COSInterfacePtr();
}

COSValue EventDataObjectPropT::getValue(COSInterface* object)
{
    static const COSNameID handleClassID("handle");
    const COSInterfacePtr shown = shownObject(object);
    // Built while the handle still counts the object: giving the handle back first could end an
    // object that nothing but an internal reference holds.
    vqArray_tag* array = shown ? omCreateScalarArray(shown) : omCreateTESKEmpty(handleClassID);
    vqSetArrayScope(array, 0);
    return COSValue(array);
}

void EventDataObjectPropT::releaseValue(COSInterface*, COSValue value)
{
    vqDestroyArray(pointerValue<vqArray_tag*>(value));
}

Enumeration<COSInterface*> EventDataObjectPropT::getInterfaces(const COSClient*, COSInterface* object)
{
    COSInterfacePtr shown = shownObject(object);
    COSInterface* const element = shown;
    if (!element)
        return {};
    // Giving the getter's reference back runs the deletion test; the hold keeps that test from
    // ending the object the caller is about to visit. The event data's own reference keeps it.
    if (auto* instance = dynamic_cast<COSInterfaceI*>(element)) {
        const bool held = instance->hasDeletionHold();
        instance->setDeletionHold(true);
        const ScopeExit restore([instance, held] { instance->setDeletionHold(held); });
        shown.release();
    } else {
        shown.release();
    }
    return Enumeration<COSInterface*>(new SingletonEnum(element));
}

COSInterfacePtr EventDataSourcePI::getShownObject(COSEventData* data) const
{
    return data->getSource();
}

COSInterfacePtr PropertyEventAffectedObjectPI::getShownObject(COSEventData* data) const
{
    return objectOf(data, &COSPropertyEventData::getAffectedObject);
}

COSInterfacePtr ClassInstanceEventInstancePI::getPropertyObject(COSEventData* data) const
{
    return objectOf(data, &COSClassInstanceEventData::getInstance);
}

COSInterfacePtr ParentEventOldParentPI::getPropertyObject(COSEventData* data) const
{
    return objectOf(data, &COSParentEventData::getOldParent);
}

COSInterfacePtr ParentEventNewParentPI::getPropertyObject(COSEventData* data) const
{
    return objectOf(data, &COSParentEventData::getNewParent);
}

COSInterfacePtr ChildEventChildPI::getPropertyObject(COSEventData* data) const
{
    return objectOf(data, &COSChildEventData::getChild);
}

} // namespace tesk
