#include "meta/EventsPackage.h"

#include <tesk/COSDictionary.h>

#include "foundation/COSPackageI.h"
#include "meta/SchemaDovrikMultiListener.h"
#include "meta/teskInitEventData.h"

namespace tesk {

EventsPackageInfo::~EventsPackageInfo() = default;

COSPackageI* getEventsPackage()
{
    static bool started = false;
    static COSPackageI* package = nullptr;
    if (started)
        return package;
    // Set first, so that a call made while the package is being built returns at once. A failed
    // build is not tried again: the package may already be entered at the top level.
    started = true;
    COSPackageI::iaddPackage(new EventsPackageInfo());
    package = COSPackageI::igetPackage(COSNameID("event"));
    if (!package)
        return nullptr;
    teskInitEventData(package);
    package->addClass(new SchemaDovrikMultiListener(false));
    package->addClass(new SchemaDovrikMultiListener(true));
    return package;
}

COSNameID getEventsEventDataClassID()
{
    static COSNameID eventDataClassID;
    if (eventDataClassID.isEmpty()) {
        eventDataClassID = COSDictionary::getNameID("event.EventData");
        getEventsPackage();
    }
    return eventDataClassID;
}

} // namespace tesk
