#include "meta/teskInitEventData.h"

#include <tesk/COSPackage.h>

#include "meta/EventsEventData.h"

namespace tesk {

void teskInitEventData(COSPackage* eventPackage)
{
    // The package lists its classes in the order they are added.
    eventPackage->addClass(new EventsEventData());
    eventPackage->addClass(new EventsClassInstanceEvent());
    eventPackage->addClass(new EventsPropertyEvent());
    eventPackage->addClass(new EventsParentEvent());
    eventPackage->addClass(new EventsChildEvent());
}

} // namespace tesk
