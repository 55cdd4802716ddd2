// COSEventInfo: the description of an event of a class.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/Export.h>
#include <tesk/MemberAccess.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

/// An event's name, texts, the class of the data its listeners receive, and
/// who may notify it (send) and listen to it. Descriptions come zero-filled
/// from the utilities allocator and go back to it. By default a description
/// is not destructible: its meta object leaves it alone.
class TESK_API COSEventInfo : public ZeroFilledNew {
public:
    COSEventInfo() = default;
    COSEventInfo(const COSEventInfo&) = delete;
    COSEventInfo& operator=(const COSEventInfo&) = delete;
    virtual ~COSEventInfo();

    // Texts are borrowed from the description; null when there is none.
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const = 0;
    virtual const char* getDetailedDescription() const { return nullptr; }
    virtual bool isVisible() const = 0;
    virtual COSNameID getEventDataClass() const = 0;
    virtual MemberAccess getSendAccess() const = 0;
    /// The send level with no classes listed.
    virtual ExtendedMemberAccess getExtendedSendAccess() const;
    virtual MemberAccess getListenAccess() const = 0;
    /// The listen level with no classes listed.
    virtual ExtendedMemberAccess getExtendedListenAccess() const;
    /// Told when a listener to this event is attached to or detached from
    /// the source.
    virtual void notifyAdd(COSInterfacePtr) const { }
    virtual void notifyRemove(COSInterfacePtr) const { }
    virtual bool isDestructible() const { return false; }
};

/// Reaches the event description that an event meta object carries.
class TESK_API COSEventInfoPtrHelper {
public:
    /// Null for a null pointer and for objects that are not event meta objects.
    [[nodiscard]] COSEventInfo* getObject(const COSInterfacePtr& p) const;
};

} // namespace tesk
