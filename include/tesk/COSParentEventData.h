// COSParentEventData: the data of an event about an object's parent changing.
#pragma once

#include <tesk/COSEventData.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/Export.h>

namespace tesk {

/// The old and the new parent of the source. The library sends no such event itself: code
/// outside it implements this and sends the data through COSInterface::send, and listeners
/// of the language see it as an event.ParentEvent object. Derived virtually from the event
/// data, so that an implementation may also derive from another event data.
class TESK_API COSParentEventData : public virtual COSEventData {
public:
    ~COSParentEventData() override;

    /// A new reference to the parent before the change; null for none.
    virtual COSInterfacePtr getOldParent() const = 0;
    /// A new reference to the parent after the change; null for none.
    virtual COSInterfacePtr getNewParent() const = 0;
};

} // namespace tesk
