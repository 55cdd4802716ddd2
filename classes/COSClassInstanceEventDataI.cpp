#include "classes/COSClassInstanceEventDataI.h"

namespace tesk {

COSClassInstanceEventDataI::COSClassInstanceEventDataI(
    COSNameID eventName, COSInterface* source, COSInterface* instance)
    : COSEventDataI(std::move(eventName), source)
    , instance_(instance, kInternalReference)
{
}

COSEventData* COSClassInstanceEventDataI::copy() const
{
    return new COSClassInstanceEventDataI(getEventID(), sourceObject(), instance_);
}

COSNameID COSClassInstanceEventDataI::getEventClassID() const
{
    static const COSNameID name("event.ClassInstanceEvent");
    return name;
}

} // namespace tesk
