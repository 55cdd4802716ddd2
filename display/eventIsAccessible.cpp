/*
 * Decides whether a client may listen to an event, refusing a null or invisible one.
 */
#include <tesk/COSClient.h>
#include <tesk/COSEventInfo.h>

#include "display/ListingAccess.h"

namespace tesk {

bool eventIsAccessible(const COSClient* client, const COSNameID& className, const COSEventInfo* event)
{
    if (!event || !event->isVisible())
        return false;
    // A null client is judged as the public client.
    const COSClient* caller = client ? client : COSGetPublicClient();
    return caller->doesClientHaveAccess(event->getExtendedListenAccess(), className);
}

} // namespace tesk
