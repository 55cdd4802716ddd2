#include "objects/CheckSuperclassAccess.h"

#include <tesk/COSClass.h>
#include <tesk/COSClient.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPropInfo.h>

#include "foundation/SchemaClassIDs.h"

namespace tesk {

bool CheckSuperclassAccess::doesSuperclassHaveProtectedAccess(
    COSClass* callerClass, const COSPropInfo* property) const
{
    if (!callerClass || !property || !property->getName())
        return false;
    COSInterfacePtr own = callerClass->getProperty(COSNameID(property->getName()));
    const COSPropInfo* declared = cosiToProp(own);
    return declared && declared->isAbstract() && (declared->*access_)() == kProtectedAccess;
}

CheckSuperclassGetAccess::CheckSuperclassGetAccess()
    : CheckSuperclassAccess(&COSPropInfo::getMemberGetAccess)
{
}

CheckSuperclassSetAccess::CheckSuperclassSetAccess()
    : CheckSuperclassAccess(&COSPropInfo::getMemberSetAccess)
{
}

bool isPropertyAccessGranted(
    const COSClient* client, const COSPropInfo* property, COSClass* memberClass, PropertyOperation operation)
{
    if (!property)
        return false;
    const bool get = operation == PropertyOperation::kGet;
    ExtendedMemberAccess scratch;
    const ExtendedMemberAccess& access
        = get ? property->readExtendedGetAccess(scratch) : property->readExtendedSetAccess(scratch);
    // Public access asks nothing of the caller or the class.
    if (access.access == kPublicAccess)
        return true;
    const COSClient* caller = client ? client : COSGetPublicClient();
    const COSNameID className = memberClass ? memberClass->getClassID() : COSNameID();
    if (caller->doesClientHaveAccess(access, className))
        return true;

    // Code of a superclass of the member's class, working on an instance of the subclass.
    return isGrantedToSuperclassCode(caller, property, memberClass, operation);
}

bool isGrantedToSuperclassCode(
    const COSClient* client, const COSPropInfo* property, COSClass* memberClass, PropertyOperation operation)
{
    const COSClient* caller = client ? client : COSGetPublicClient();
    const COSNameID& callerClassID = caller->getClassID();
    if (!property || !memberClass || callerClassID.isEmpty() || !memberClass->isDerivedFrom(callerClassID))
        return false;
    COSClass* superclass = COSClass::getClass(callerClassID);
    if (operation == PropertyOperation::kGet)
        return CheckSuperclassGetAccess()(superclass, property);
    return CheckSuperclassSetAccess()(superclass, property);
}

} // namespace tesk
