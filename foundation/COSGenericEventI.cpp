#include "foundation/COSGenericEventI.h"

namespace tesk {

COSGenericEvent* COSGenericEvent::createNewGenericEvent(COSString name, COSNameID eventDataClass)
{
    return new COSGenericEventI(std::move(name), std::move(eventDataClass));
}

COSGenericEventI::COSGenericEventI(COSString name, COSNameID eventDataClass)
    : texts_(std::move(name))
    , eventDataClass_(std::move(eventDataClass))
{
}

COSGenericEventI::~COSGenericEventI() = default;

void COSGenericEventI::setExtendedSendAccess(const ExtendedMemberAccess& access)
{
    assignAccess(sendAccess_, access);
}

void COSGenericEventI::setExtendedListenAccess(const ExtendedMemberAccess& access)
{
    assignAccess(listenAccess_, access);
}

} // namespace tesk
