// COSClassInstanceEventDataI: the data of the InstanceCreated and InstanceDestroyed events.
#pragma once

#include <tesk/COSEventData.h>
#include <tesk/COSInterfacePtr.h>

#include "objects/COSEventDataI.h"

namespace tesk {

/// Event data of the class-instance events: the instance the event is about.
class COSClassInstanceEventData : public virtual COSEventData {
public:
    /// A new reference to the instance.
    virtual COSInterfacePtr getInstance() const = 0;
};

/// The class-instance events' data: the source is a class's meta object, the
/// instance is held by an internal reference.
class COSClassInstanceEventDataI : public COSClassInstanceEventData, public COSEventDataI {
public:
    COSClassInstanceEventDataI(COSNameID eventName, COSInterface* source, COSInterface* instance);

    /// Same name, source and instance; no user data.
    [[nodiscard]] COSEventData* copy() const override;
    COSInterfacePtr getInstance() const override { return COSInterfacePtr(instance_, kExternalReference); }
    /// "event.ClassInstanceEvent".
    COSNameID getEventClassID() const override;

private:
    COSInterfacePtr instance_;
};

} // namespace tesk
