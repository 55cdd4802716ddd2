#include "host/getIndexedProperty.h"

#include <tesk/COSEnumInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskConvertArrayToExternal.h>
#include <tesk/teskDoesArrayContainLegacyObjects.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/PropertyAttributes.h"
#include "classfiles/omIsDirectAccess.h"
#include "display/PropertyValueConversion.h"
#include "foundation/SchemaClassIDs.h"
#include "host/IndexedPropertyAccess.h"
#include "host/IndexedPropertyTarget.h"
#include "host/findPropertyOfObject.h"

namespace tesk {

namespace {

struct DirectAccess {
    bool read = false;
    bool write = false;
};

DirectAccess decideDirectAccess(COSPropInfo* description, COSClassI* definingClass)
{
    const bool read = omIsDirectReadAccess(description, definingClass);
    return { read, read && omIsDirectWriteAccess(description, definingClass) };
}

/// Decided once per class and name when there is a record; without one, asked every time. A
/// name whose meaning depends on the calling class names several properties under one record:
/// asked every time too, so one property's answer never serves another.
DirectAccess directAccessOf(
    PropertyAttributes* attributes, COSPropInfo* description, COSClassI* definingClass)
{
    if (!attributes)
        return { omIsDirectReadAccess(description, definingClass), false };
    if (attributes->bits & PropertyAttributes::kSuperclassPrivateGet)
        return decideDirectAccess(description, definingClass);
    if (!(attributes->bits & PropertyAttributes::kDirectDecided)) {
        const DirectAccess decided = decideDirectAccess(description, definingClass);
        std::uint8_t bits = attributes->bits | PropertyAttributes::kDirectDecided;
        if (decided.read)
            bits |= PropertyAttributes::kDirectRead;
        if (decided.write)
            bits |= PropertyAttributes::kDirectWrite;
        attributes->bits = bits;
    }
    return { (attributes->bits & PropertyAttributes::kDirectRead) != 0,
        (attributes->bits & PropertyAttributes::kDirectWrite) != 0 };
}

[[noreturn]] void raiseInstanceThroughClass(
    COSClassI* definingClass, COSClassI* cls, COSPropInfo* description)
{
    throwError<InvalidStaticPropertyMsgException>(
        (definingClass ? definingClass : cls)->getName(), description->getName());
}

/// The stored value without get function or events; the stored array itself only when the caller
/// shares it and direct writes are allowed, so that the array stays the object's.
vqArray_tag* readStored(COSPropInfo* description, COSInterface* object, bool share)
{
    const auto* stored = pointerValue<vqArray_tag*>(description->getValue(object));
    if (!stored)
        return vqCreateDoubleMatrix(0, 0, vqReal);
    if (share && !teskDoesArrayContainLegacyObjects(stored))
        return const_cast<vqArray_tag*>(stored);
    return teskConvertArrayToExternal(stored);
}

} // namespace

vqArray_tag* getIndexedProperty(
    const vqArray_tag* array, unsigned long index, COSNameID name, const COSClient* client, bool shareStored)
{
    const IndexedPropertyTarget target = findIndexedPropertyTarget(array, index, name, false);
    COSClassI* const cls = target.cls;
    PropertyAttributes* const attributes = cls->findPropertyAttributes(name);

    if (target.classReference && attributes && (attributes->bits & PropertyAttributes::kEnumerationMember)) {
        if (COSEnumInfo* member = cosiToEnum(cls->getEnumeration(name)))
            return vqCreateSharedDataCopy(member->getValue());
    }

    COSInterfacePtr property;
    if (target.classReference) {
        if (!cls->isPropertyTruncationAllowed() && !cls->arePropertiesCaseInsensitive()) {
            property = cls->getProperty(name);
        } else {
            bool ambiguous = false;
            COSNameID matched;
            property = cls->getPartialProperty(COSString(name), ambiguous, matched);
            if (ambiguous)
                property = COSInterfacePtr();
            else if (property)
                name = matched;
        }
    } else {
        property = findPropertyOfObject(target.object, cls, name, client, attributes);
    }
    COSPropInfo* const description = cosiToProp(property);
    if (!description)
        throwError<InvalidPropertyNameMsgException>(name.getText(), cls->getName());
    COSClassI* const definingClass = COSClassI::igetClassOfMember(property);

    if (description->getMemberGetAccess() != kPublicAccess) {
        if (!client)
            client = omGetClient();
        if (!isIndexedAccessGranted(client, description, definingClass, cls, PropertyOperation::kGet))
            throwError<GetDeniedMsgException>(
                name.getText(), definingClass ? definingClass->getName() : "instance");
    }
    bool mayWrite = description->getMemberSetAccess() == kPublicAccess;
    if (!mayWrite) {
        if (!client)
            client = omGetClient();
        mayWrite = isIndexedAccessGranted(client, description, definingClass, cls, PropertyOperation::kSet);
    }

    const bool instanceThroughClass = target.classReference && !description->isStatic();
    COSInterface* const object
        = description->isStatic() ? nullptr : static_cast<COSInterface*>(target.object);
    const DirectAccess direct = directAccessOf(attributes, description, definingClass);
    if (direct.read && mayWrite) {
        if (instanceThroughClass)
            raiseInstanceThroughClass(definingClass, cls, description);
        return readStored(description, object, shareStored && direct.write);
    }
    if (instanceThroughClass)
        raiseInstanceThroughClass(definingClass, cls, description);
    return readPropertyAsArray(description, property, object, client);
}

} // namespace tesk
