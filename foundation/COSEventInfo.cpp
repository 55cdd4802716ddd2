#include <tesk/COSEventInfo.h>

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

}  // namespace tesk
