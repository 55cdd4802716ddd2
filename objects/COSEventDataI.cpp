#include "objects/COSEventDataI.h"

#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

namespace tesk {

COSEventDataI::COSEventDataI(COSNameID eventName, COSInterface* source)
    : eventName_(std::move(eventName))
    , source_(source, kInternalReference)
{
}

COSEventDataI::~COSEventDataI()
{
    setStoredUserData(nullptr);
    // Members go in reverse order: the source, then the name.
}

COSEventData* COSEventDataI::copy() const
{
    return new COSEventDataI(eventName_, source_);
}

COSNameID COSEventDataI::getEventClassID() const
{
    static const COSNameID name("event.EventData");
    return name;
}

void COSEventDataI::setStoredUserData(vqArray_tag* userData)
{
    vqArray_tag* previous = userData_;
    userData_ = userData;
    if (previous)
        vqDestroyArray(previous);
}

vqArray_tag* COSEventDataI::getUserData()
{
    if (userData_)
        return vqCreateSharedDataCopy(userData_);
    const COSNameID classID = getEventClassID();
    COSClassI* const cls = COSClassI::igetClass(classID, true);
    if (!cls)
        throwError<InvalidClassMsgException>(classID.getText());
    COSInterfacePtr object = cls->getInstanceInterface();
    cls->allocateInstance(object);
    COSEventData* const data = translateOutOfMemory([this] { return copy(); });
    {
        OnFailure discard([data] { data->destroy(); });
        object->setData(cls->getClassID(), data);
    }
    object->activate();
    return omCreateCOSInterfaceScalar(object);
}

COSPropertyEventDataI::COSPropertyEventDataI(
    COSNameID eventName, COSInterface* source, COSInterface* affected)
    : COSEventDataI(std::move(eventName), source)
    , affected_(affected, kInternalReference)
{
}

COSEventData* COSPropertyEventDataI::copy() const
{
    return new COSPropertyEventDataI(getEventID(), sourceObject(), affected_);
}

COSNameID COSPropertyEventDataI::getEventClassID() const
{
    static const COSNameID name("event.PropertyEvent");
    return name;
}

COSChildEventDataI::COSChildEventDataI(COSNameID eventName, COSInterface* source, COSInterface* child)
    : COSEventDataI(std::move(eventName), source)
    , child_(child, kInternalReference)
{
}

COSEventData* COSChildEventDataI::copy() const
{
    return new COSChildEventDataI(getEventID(), sourceObject(), child_);
}

COSNameID COSChildEventDataI::getEventClassID() const
{
    static const COSNameID name("event.ChildEvent");
    return name;
}

} // namespace tesk
