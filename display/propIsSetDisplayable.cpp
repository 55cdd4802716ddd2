/*
 * Decides whether a property appears to a client as settable: hidden and grandfathered ones are
 * refused before access is checked, and a null client counts as the public one.
 */
#include <tesk/COSClient.h>
#include <tesk/COSPropInfo.h>

#include "display/ListingAccess.h"

namespace tesk {

bool propIsSetDisplayable(const COSClient* client, const COSNameID& className, const COSPropInfo* property)
{
    if (!property || !property->isVisible() || property->isGrandfathered())
        return false;
    const COSClient* caller = client ? client : COSGetPublicClient();
    ExtendedMemberAccess scratch;
    return caller->doesClientHaveAccess(property->readExtendedSetAccess(scratch), className);
}

} // namespace tesk
