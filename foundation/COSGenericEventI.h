// COSGenericEventI: the event description of classes defined by calls.
#pragma once

#include <tesk/COSGenericEvent.h>

#include "foundation/MemberTexts.h"

namespace tesk {

/// Owns its texts and its access records. Also the base of the events of
/// file-defined classes.
class COSGenericEventI : public COSGenericEvent {
public:
    COSGenericEventI(COSString name, COSNameID eventDataClass);
    ~COSGenericEventI() override;

    const char* getName() const override { return texts_.name.getText(); }
    const char* getDescription() const override { return texts_.description.getText(); }
    const char* getDetailedDescription() const override { return texts_.detailedDescription.getText(); }
    bool isVisible() const override { return visible_; }
    COSNameID getEventDataClass() const override { return eventDataClass_; }
    MemberAccess getSendAccess() const override { return sendAccess_.access; }
    ExtendedMemberAccess getExtendedSendAccess() const override { return sendAccess_; }
    MemberAccess getListenAccess() const override { return listenAccess_.access; }
    ExtendedMemberAccess getExtendedListenAccess() const override { return listenAccess_; }
    bool isDestructible() const override { return true; }

    void setDescription(const char* text) override { texts_.setDescription(text); }
    void setDetailedDescription(const char* text) override { texts_.setDetailedDescription(text); }
    void setVisible(bool visible) override { visible_ = visible; }
    void setSendAccess(MemberAccess access) override { sendAccess_.access = access; }
    void setExtendedSendAccess(const ExtendedMemberAccess& access) override;
    void setListenAccess(MemberAccess access) override { listenAccess_.access = access; }
    void setExtendedListenAccess(const ExtendedMemberAccess& access) override;

private:
    MemberTexts texts_;
    bool visible_ = true;
    ExtendedMemberAccess sendAccess_;
    ExtendedMemberAccess listenAccess_;
    COSNameID eventDataClass_;
};

} // namespace tesk
