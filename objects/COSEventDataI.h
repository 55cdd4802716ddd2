// COSEventDataI and the child event data: the event data the library builds and sends.
#pragma once

#include <tesk/COSEventData.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

class COSInterface;

/// The library's own event data, also that of plain object events: the event name, the source held by an
/// internal reference, and the user data array listeners of the language
/// receive (owned; null when there is none). Event data built for one
/// notification lives on the sender's stack; copies live until destroy().
class COSEventDataI : public virtual COSEventData {
public:
    COSEventDataI(COSNameID eventName, COSInterface* source);
    /// Destroys the user data, then gives back the source and the name.
    ~COSEventDataI() override;

    COSNameID getEventID() const override { return eventName_; }
    COSInterfacePtr getSource() const override { return COSInterfacePtr(source_, kExternalReference); }
    /// Same name and source; no user data.
    [[nodiscard]] COSEventData* copy() const override;
    void destroy() override { delete this; }
    /// A shared data copy of the stored user data; without user data, the
    /// event data object of the class getEventClassID() names.
    vqArray_tag* getUserData() override;
    /// The class of the event data objects that wrap this data for the language:
    /// "event.EventData".
    virtual COSNameID getEventClassID() const;

    void setEventID(COSNameID eventName) { eventName_ = std::move(eventName); }
    void setSource(COSInterface* source) { source_ = COSInterfacePtr(source, kInternalReference); }
    /// Takes the array over, destroying the user data held before.
    void setStoredUserData(vqArray_tag* userData);

protected:
    /// The source without taking a reference.
    COSInterface* sourceObject() const { return source_; }

private:
    COSNameID eventName_;
    COSInterfacePtr source_;
    vqArray_tag* userData_ = nullptr;
};

/// Event data of the property events: the object whose property is got or set.
class COSPropertyEventData : public virtual COSEventData {
public:
    /// A new reference to the affected object.
    virtual COSInterfacePtr getAffectedObject() const = 0;
};

/// The property events' data: the source is the property, the affected object is held
/// by an internal reference.
class COSPropertyEventDataI : public COSPropertyEventData, public COSEventDataI {
public:
    COSPropertyEventDataI(COSNameID eventName, COSInterface* source, COSInterface* affected);

    /// Same name, source and affected object; no user data.
    [[nodiscard]] COSEventData* copy() const override;
    COSInterfacePtr getAffectedObject() const override
    {
        return COSInterfacePtr(affected_, kExternalReference);
    }
    /// "event.PropertyEvent".
    COSNameID getEventClassID() const override;

private:
    COSInterfacePtr affected_;
};

/// Event data of the child events: the child added to or removed from the source.
class COSChildEventData : public virtual COSEventData {
public:
    /// A new reference to the child.
    virtual COSInterfacePtr getChild() const = 0;
};

/// The child events' data: the child held by an internal reference, like the source.
class COSChildEventDataI : public COSChildEventData, public COSEventDataI {
public:
    COSChildEventDataI(COSNameID eventName, COSInterface* source, COSInterface* child);

    /// Same name, source and child; no user data.
    [[nodiscard]] COSEventData* copy() const override;
    COSInterfacePtr getChild() const override { return COSInterfacePtr(child_, kExternalReference); }
    /// "event.ChildEvent".
    COSNameID getEventClassID() const override;

private:
    COSInterfacePtr child_;
};

} // namespace tesk
