// How a name/value pair turns its value into the value of the property its name means.
#include <tesk/COSClass.h>
#include <tesk/COSDataType.h>
#include <tesk/COSInterface.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/PropValuePair.h"
#include "objects/checkPropValuePairSetAccess.h"

namespace tesk {

namespace {

/// Objects of classes that take unknown names get their raw value for a name that means nothing.
bool takesUnknownNames(COSInterface* object, const COSNameID& handlerClass)
{
    COSClass* cls = object ? object->getClass() : nullptr;
    return cls && cls->isDerivedFrom(handlerClass);
}

/// A dynamic property belongs to one object: an answer for it holds for no other.
bool isDynamicProperty(COSInterface* property)
{
    COSClass* cls = property->getClass();
    return cls && cls->getClassID() == getSchemaDynamicPropertyClassID();
}

COSTypeConversion* anyConversionFor(const COSDataTypePtr& type)
{
    return type ? COSTypeRepository::getConversion(COSNameID("any"), type.getID()) : nullptr;
}

/// Checks the client's set access, then converts the raw value into `held` (empty on entry);
/// no value when the type has no conversion.
COSValue convertInto(COSValue& held, COSDataTypePtr& heldType, const COSDataTypePtr& type,
    const vqArray_tag* raw, bool checkAccess, const auto& check)
{
    const COSTypeConversion* conversion = anyConversionFor(type);
    if (!conversion)
        return COSValue();
    if (checkAccess)
        check();
    held = conversion->from(COSValue(raw));
    heldType = type;
    return held;
}

} // namespace

COSValue SimplePropValuePair::getValue(int, COSInterfacePtr object, const COSClient* client, bool checkAccess)
{
    const COSInterfacePtr property
        = getProp(object, client, !takesUnknownNames(object, unknownPropHandlerClassName_));
    if (!property)
        return COSValue(rawValue_);
    const COSPropInfo* description = cosiToProp(property);
    if (!description)
        return COSValue();

    // Every object is checked: the value is converted once per type, but the access belongs to
    // the property, its class and the client. A granted answer is kept only for one property of a
    // class and one client.
    auto check = [&] {
        if (grantedProperty_ && grantedProperty_ == property && grantedClient_ == client)
            return;
        checkPropValuePairSetAccess(name_, object, property, description, client);
        if (!isDynamicProperty(property) && COSClassI::igetClassOfMember(property)) {
            grantedProperty_ = property;
            grantedClient_ = client;
        }
    };
    const COSDataTypePtr type = description->getDataType();
    if (convertedType_ && type && type.getID() == convertedType_.getID()) {
        if (checkAccess)
            check();
        return convertedValue_;
    }
    releaseConverted(convertedValue_, convertedType_);
    return convertInto(convertedValue_, convertedType_, type, rawValue_, checkAccess, check);
}

COSValue MultiPropValuePair::getValue(
    int index, COSInterfacePtr object, const COSClient* client, bool checkAccess)
{
    const COSInterfacePtr property
        = getProp(object, client, !takesUnknownNames(object, unknownPropHandlerClassName_));
    // Callers stay below the count; past it the pair has no value of its own to give.
    if (index < 0 || index >= count_)
        return convertedValue_;
    if (!property)
        return COSValue(values_[index]);
    const COSPropInfo* description = cosiToProp(property);
    if (!description)
        return COSValue();
    releaseConverted(convertedValue_, convertedType_);
    return convertInto(convertedValue_, convertedType_, description->getDataType(), values_[index],
        checkAccess, [&] { checkPropValuePairSetAccess(name_, object, property, description, client); });
}

} // namespace tesk
