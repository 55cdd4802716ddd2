#include <tesk/COSClient.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"

namespace tesk {

// Both questions look the client's class up among the loaded classes
// without loading it.

bool COSClient::isConstructor() const
{
    COSClassI* cls = COSClassI::igetClass(classID_, false);
    return cls && cls->getConstructorClient() == this;
}

bool COSClient::isSubclass(const COSNameID& classID) const
{
    COSClassI* cls = COSClassI::igetClass(classID_, false);
    return cls && cls->isDerivedFrom(classID);
}

bool COSClient::doesClientHaveAccess(const COSNameID& classID, MemberAccess access) const
{
    switch (access) {
    case kPublicAccess:
        return true;
    case kProtectedAccess:
        return system_ || isOwnClass(classID) || isSubclass(classID);
    case kPrivateAccess:
        return system_ || isOwnClass(classID);
    case kImmutableAccess:
        // Reserved to the constructor: the library itself does not pass.
        return isOwnClass(classID) && isConstructor();
    default:
        // Listed classes only mean something inside an extended access;
        // none, negative and unknown levels grant nobody.
        return false;
    }
}

bool COSClient::doesClientHaveAccess(const ExtendedMemberAccess& access, const COSNameID& classID) const
{
    if (access.access != kListedClassesAccess)
        return doesClientHaveAccess(classID, access.access);
    for (const COSNameID& listed : access.grantedClasses) {
        if (isSubclass(listed))
            return true;
    }
    return false;
}

} // namespace tesk

const tesk::COSClient* COSGetPublicClient()
{
    return tesk::COSContextI::igetThreadContext()->getPublicClient();
}

const tesk::COSClient* COSGetSystemClient()
{
    return tesk::COSContextI::igetThreadContext()->getSystemClient();
}

bool COSIsSystemClient(const tesk::COSClient* client)
{
    return client && client->isSystemClient();
}

bool COSIsPrivateClient(const tesk::COSClient* client, const tesk::COSNameID& classID)
{
    return client && client->doesClientHaveAccess(classID, tesk::kPrivateAccess);
}

bool COSIsProtectedClient(const tesk::COSClient* client, const tesk::COSNameID& classID)
{
    return client && client->doesClientHaveAccess(classID, tesk::kProtectedAccess);
}
