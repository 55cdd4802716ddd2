#include "meta/DynamicPropValuePI.h"

#include <tesk/COSArrayDataType.h>
#include <tesk/COSDataType.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"
#include "meta/DynamicPropOf.h"

namespace tesk {

namespace {

/// The type of the description's current type name; null for a description that names none
/// and for a name that resolves to no type.
COSDataType* currentType(const COSGenericDynamicPropI& described, COSDataTypePtr& type)
{
    if (described.getTypeName().isEmpty())
        return nullptr;
    type = described.getDataType();
    return COSDataTypePtrHelper().getObject(type);
}

bool isArrayType(const COSDataType* type)
{
    return dynamic_cast<const COSArrayDataType*>(type) != nullptr;
}

const COSTypeConversion* anyConversion(const COSDataTypePtr& type)
{
    return COSTypeRepository::getConversion(COSNameID("any"), type.getID());
}

} // namespace

COSValue DynamicPropValuePI::getValue(COSInterface* metaObject)
{
    COSGenericDynamicPropI* described = dynamicPropOf(metaObject);
    if (!described)
        return COSValue();
    COSDataTypePtr type;
    const COSDataType* object = currentType(*described, type);
    if (!object)
        return COSValue();
    if (isArrayType(object))
        return described->getRawValue(nullptr);
    const COSTypeConversion* conversion = anyConversion(type);
    return conversion ? conversion->to(described->getRawValue(nullptr)) : COSValue();
}

void DynamicPropValuePI::setValue(COSInterface* metaObject, COSValue value)
{
    COSGenericDynamicPropI* described = dynamicPropOf(metaObject);
    if (!described)
        return;
    COSDataTypePtr type;
    const COSDataType* object = currentType(*described, type);
    if (!object)
        return;
    if (isArrayType(object)) {
        described->setRawValue(nullptr, value);
        return;
    }
    const COSTypeConversion* conversion = anyConversion(type);
    if (!conversion)
        return;
    // The description stores a copy of its own, so the converted value is ours to give back,
    // also when storing it fails.
    const COSValue converted = conversion->from(value);
    const ScopeExit destroyConverted([object, converted] { object->destroy(converted); });
    described->setRawValue(nullptr, converted);
}

void DynamicPropValuePI::releaseValue(COSInterface* metaObject, COSValue value)
{
    const COSGenericDynamicPropI* described = dynamicPropOf(metaObject);
    if (!described)
        return;
    COSDataTypePtr type;
    const COSDataType* object = currentType(*described, type);
    if (object && !isArrayType(object))
        vqDestroyArray(pointerValue<vqArray_tag*>(value));
}

Enumeration<COSInterface*> DynamicPropValuePI::getInterfaces(
    const COSClient* client, COSInterface* metaObject)
{
    COSGenericDynamicPropI* described = dynamicPropOf(metaObject);
    return described ? described->getInterfaces(client, nullptr) : Enumeration<COSInterface*>();
}

Enumeration<vqArray_tag*> DynamicPropValuePI::getDVArrays(const COSClient* client, COSInterface* metaObject)
{
    COSGenericDynamicPropI* described = dynamicPropOf(metaObject);
    return described ? described->getDVArrays(client, nullptr) : Enumeration<vqArray_tag*>();
}

} // namespace tesk
