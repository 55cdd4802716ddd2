#include "host/setIndexedProperty.h"

#include <tesk/COSClient.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "display/PropertyValueConversion.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "host/IndexedPropertyAccess.h"
#include "host/IndexedPropertyTarget.h"
#include "host/findPropertyOfObject.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

void setIndexedProperty(const vqArray_tag* array, unsigned long index, COSNameID name,
    const vqArray_tag* value, const COSClient* client, const PropertyAttributes* attributes)
{
    const IndexedPropertyTarget target = findIndexedPropertyTarget(array, index, name, true);
    // A record kept in meta data counts only as this class's own: one answered through the calling
    // class, or made for another class, means another property.
    if (attributes && attributes != target.cls->findPropertyAttributes(name))
        attributes = nullptr;
    const char* const nameText = name.isEmpty() ? "" : name.getText();
    // Through a class only the exact name is a property: no partial names, no enumeration members.
    const COSInterfacePtr property = target.classReference
        ? target.cls->getProperty(name)
        : findPropertyOfObject(target.object, target.cls, name, client, attributes);
    COSPropInfo* const description = cosiToProp(property);
    if (!description)
        throwError<InvalidPropertyNameMsgException>(nameText, target.cls->getName());
    COSClassI* const definingClass = COSClassI::igetClassOfMember(property);
    if (description->getMemberSetAccess() != kPublicAccess) {
        if (!client)
            client = omGetClient();
        if (!isIndexedAccessGranted(client, description, definingClass, target.cls, PropertyOperation::kSet))
            throwError<SetDeniedMsgException>(
                nameText, definingClass ? definingClass->getName() : "instance");
    }

    const COSDataTypePtr typeHolder = description->getDataType();
    const COSDataType* const type = COSDataTypePtrHelper().getObject(typeHolder);
    const COSValue converted = arrayToPropertyValue(description, value);
    const ScopeExit destroyConverted([type, converted] {
        if (type)
            type->destroy(converted);
    });
    if (type) {
        COSMsgException reason;
        if (!type->isValueValid(converted, reason))
            throw reason;
    }

    if (description->isStatic()) {
        description->setValue(nullptr, converted);
        return;
    }
    if (target.classReference) {
        throwError<InvalidStaticPropertyMsgException>(
            definingClass ? definingClass->getName() : target.cls->getName(), nameText);
    }
    COSInterfaceI* const object = COSInterfaceI::from(target.object);
    if (!object)
        throwError<InvalidHandleMsgException>();
    object->isetDirect(client, property, converted);
}

} // namespace tesk
