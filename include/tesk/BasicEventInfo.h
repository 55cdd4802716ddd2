// BasicEventInfo: an event description made from plain values.
#pragma once

#include <tesk/COSEventInfo.h>
#include <tesk/COSString.h>
#include <tesk/Export.h>

namespace tesk {

/// Holds its own copies of the texts (null texts stay absent), the event
/// data class and the two access levels; always visible. Not destructible,
/// like every description that keeps the COSEventInfo default: one made by a
/// caller stays the caller's. The ones COSClass::addEvent makes are the
/// class's, and go with it.
class TESK_API BasicEventInfo : public COSEventInfo {
public:
    /// Raises COSOutOfMemoryException when a copy cannot be made.
    BasicEventInfo(const char* name, const char* description, const char* detailedDescription,
        COSNameID eventDataClass, MemberAccess sendAccess, MemberAccess listenAccess);
    ~BasicEventInfo() override;

    const char* getName() const override { return name_.getText(); }
    const char* getDescription() const override { return description_.getText(); }
    const char* getDetailedDescription() const override { return detailedDescription_.getText(); }
    bool isVisible() const override { return true; }
    COSNameID getEventDataClass() const override { return eventDataClass_; }
    MemberAccess getSendAccess() const override { return sendAccess_; }
    MemberAccess getListenAccess() const override { return listenAccess_; }

private:
    COSString name_;
    COSString description_;
    COSString detailedDescription_;
    COSNameID eventDataClass_;
    MemberAccess sendAccess_;
    MemberAccess listenAccess_;
};

} // namespace tesk
