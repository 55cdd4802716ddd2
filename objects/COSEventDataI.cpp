#include "objects/COSEventDataI.h"

#include <stdexcept>

#include <tesk/COSInterface.h>
#include <vq/vq.h>

namespace tesk {

COSEventDataI::COSEventDataI(COSNameID eventName, COSInterface* source)
    : eventName_(std::move(eventName)), source_(source, kInternalReference)
{
}

COSEventDataI::~COSEventDataI()
{
    setStoredUserData(nullptr);
    // Members go in reverse order: the source, then the name.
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
    // The event data objects of the language come with the event package.
    throw std::logic_error("COSEventDataI::getUserData of an event data object is not available yet");
}

COSChildEventDataI::COSChildEventDataI(COSNameID eventName, COSInterface* source, COSInterface* child)
    : COSEventDataI(std::move(eventName), source), child_(child, kInternalReference)
{
}

COSEventData* COSChildEventDataI::copy() const
{
    return new COSChildEventDataI(getEventID(), sourceObject(), child_);
}

COSNameID COSChildEventDataI::getEventClassID() const
{
    static COSNameID const name("event.ChildEvent");
    return name;
}

}  // namespace tesk
