#include <tesk/COSEventInfo.h>

#include "foundation/SchemaClassIDs.h"

namespace tesk {

COSEventInfo::~COSEventInfo() = default;

ExtendedMemberAccess COSEventInfo::getExtendedSendAccess() const
{
    return ExtendedMemberAccess(getSendAccess());
}

ExtendedMemberAccess COSEventInfo::getExtendedListenAccess() const
{
    return ExtendedMemberAccess(getListenAccess());
}

} // namespace tesk

namespace tesk {

COSEventInfo* COSEventInfoPtrHelper::getObject(const COSInterfacePtr& p) const
{
    return cosiToEvent(p);
}

} // namespace tesk
