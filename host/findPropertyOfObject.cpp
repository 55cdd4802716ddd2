#include "host/findPropertyOfObject.h"

#include <tesk/COSClient.h>
#include <tesk/COSInterface.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/PropertyAttributes.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

/// Code running in a superclass sees that superclass's property, even when the object's class
/// declares one of the same name.
COSInterfacePtr callingClassProperty(COSClassI* objectClass, const COSNameID& name, const COSClient* client)
{
    const COSNameID& callerID = client->getClassID();
    if (callerID.isEmpty() || !objectClass)
        return {};
    COSClassI* callingClass = COSClassI::igetClass(callerID, false);
    if (!callingClass || !objectClass->isDerivedFrom(callerID))
        return {};
    COSInterfacePtr property = callingClass->getProperty(name);
    const COSPropInfo* description = cosiToProp(property);
    if (description && description->isAbstract())
        return {};
    return property;
}

} // namespace

COSInterfacePtr findPropertyOfObject(COSInterface* object, COSClassI* objectClass, const COSNameID& name,
    const COSClient*& client, const PropertyAttributes* attributes)
{
    COSInterfacePtr property;
    if (!attributes || (attributes->bits & PropertyAttributes::kSuperclassPrivateGet)) {
        if (!client)
            client = omGetClient();
        property = callingClassProperty(objectClass, name, client);
    }
    if (!property && object)
        property = object->getProperty(name);
    if (!property && objectClass
        && (objectClass->isPropertyTruncationAllowed() || objectClass->arePropertiesCaseInsensitive())) {
        bool ambiguous = false;
        COSNameID matched;
        property = objectClass->getPartialProperty(COSString(name), ambiguous, matched);
        if (ambiguous)
            property = COSInterfacePtr();
    }
    return property;
}

} // namespace tesk
