#include "host/IndexedPropertyAccess.h"

#include <tesk/COSClient.h>
#include <tesk/COSPropInfo.h>

#include "classes/COSClassI.h"

namespace tesk {

bool isIndexedAccessGranted(const COSClient* client, const COSPropInfo* description, COSClassI* definingClass,
    COSClassI* targetClass, PropertyOperation operation)
{
    if (definingClass)
        return isPropertyAccessGranted(client, description, definingClass, operation);
    // A dynamic property belongs to no class: its access is asked for the object's class, and
    // no superclass code can claim it.
    ExtendedMemberAccess scratch;
    const ExtendedMemberAccess& access = operation == PropertyOperation::kGet
        ? description->readExtendedGetAccess(scratch)
        : description->readExtendedSetAccess(scratch);
    if (access.access == kPublicAccess)
        return true;
    return client->doesClientHaveAccess(access, targetClass ? targetClass->getClassID() : COSNameID());
}

} // namespace tesk
