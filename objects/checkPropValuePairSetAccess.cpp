// The set-access check of name/value pairs.
#include "objects/checkPropValuePairSetAccess.h"

#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>

#include "classes/COSClassI.h"
#include "objects/CheckSuperclassAccess.h"

namespace tesk {

void checkPropValuePairSetAccess(const COSNameID& givenName, COSInterface* object, COSInterface* property,
    const COSPropInfo* description, const COSClient* client)
{
    COSClass* defining = COSClassI::igetClassOfMember(property);
    // The object's class steps in only when the property has no class of its own; without an
    // object too, defining stays null and the access test is still made.
    if (!defining && object)
        defining = object->getClass();
    if (isPropertyAccessGranted(client, description, defining, PropertyOperation::kSet))
        return;
    // A name without text, or a missing class, goes into the message as an empty string.
    throwError<SetDeniedMsgException>(
        givenName.getText() ? givenName.getText() : "", defining ? defining->getName() : "");
}

} // namespace tesk
