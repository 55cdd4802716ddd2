// COSEventData: the data an event carries to its listeners.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/Export.h>

struct vqArray_tag;

namespace tesk {

/// The event's name and source, and the array that listeners written in
/// the environment's language receive. Made with plain new; destroy()
/// deletes a copy made with copy().
class TESK_API COSEventData {
public:
    COSEventData() = default;
    COSEventData(const COSEventData&) = delete;
    COSEventData& operator=(const COSEventData&) = delete;
    virtual ~COSEventData();

    virtual COSNameID getEventID() const = 0;
    /// A new reference to the object that sent the event.
    virtual COSInterfacePtr getSource() const = 0;
    /// A new event data on the heap with the same event and source.
    [[nodiscard]] virtual COSEventData* copy() const = 0;
    virtual void destroy() = 0;
    /// The array handed to listeners; the caller gives it back with
    /// releaseUserData.
    virtual vqArray_tag* getUserData() = 0;
    /// Gives back an array that getUserData handed out: destroys it.
    virtual void releaseUserData(const vqArray_tag* userData);
};

} // namespace tesk
