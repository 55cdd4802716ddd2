// COSGenericEvent: an event defined by calls, and its factory.
#pragma once

#include <tesk/COSEventInfo.h>
#include <tesk/COSString.h>
#include <tesk/Export.h>

namespace tesk {

/// An event whose texts, visibility and accesses a supplier sets by calls.
class TESK_API COSGenericEvent : public COSEventInfo {
public:
    /// A visible, public event of that name whose listeners receive data of
    /// the class eventDataClass (kept as given, the empty name included).
    [[nodiscard]] static COSGenericEvent* createNewGenericEvent(COSString name, COSNameID eventDataClass);

    // A null text gives no description.
    virtual void setDescription(const char* text) = 0;
    virtual void setDetailedDescription(const char* text) = 0;
    virtual void setVisible(bool visible) = 0;
    /// Sets the level only: the class sets stay.
    virtual void setSendAccess(MemberAccess access) = 0;
    virtual void setExtendedSendAccess(const ExtendedMemberAccess& access) = 0;
    /// Sets the level only: the class sets stay.
    virtual void setListenAccess(MemberAccess access) = 0;
    virtual void setExtendedListenAccess(const ExtendedMemberAccess& access) = 0;
};

} // namespace tesk
