/*
 * Decides whether a client may read a property, by its get access first and by superclass code
 * second.
 */
#include <tesk/COSClient.h>
#include <tesk/COSPropInfo.h>

#include "classes/COSClassI.h"
#include "display/ListingAccess.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/CheckSuperclassAccess.h"

namespace tesk {

bool propIsGettable(
    const COSClient* client, const COSNameID& className, const COSInterfacePtr& property, bool listing)
{
    const COSPropInfo* description = cosiToProp(property);
    if (!description)
        return false;
    // Visibility counts only for a listing; a direct read of a hidden property is judged by access
    // alone.
    if (listing && (!description->isVisible() || description->isGrandfathered()))
        return false;
    const COSClient* caller = client ? client : COSGetPublicClient();
    ExtendedMemberAccess scratch;
    if (caller->doesClientHaveAccess(description->readExtendedGetAccess(scratch), className))
        return true;
    // Reached only when the ordinary check has refused the caller.
    return isGrantedToSuperclassCode(
        caller, description, COSClassI::igetClassOfMember(property), PropertyOperation::kGet);
}

} // namespace tesk
