/*
 * Moves property values between COSValue and arrays through the conversion that propertyConversion
 * finds for the data type. Reading takes the value from the object or the description, converts
 * it, puts the array in external form, releases the value and only then announces PostGet.
 */
#include "display/PropertyValueConversion.h"

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/teskConvertArrayToExternalInPlace.h>
#include <vq/vq.h>

#include "objects/COSInterfaceI.h"

namespace tesk {

COSTypeConversion* propertyConversion(const COSPropInfo* description)
{
    COSTypeConversion* conversion
        = COSTypeRepository::getConversion(COSNameID("any"), description->getDataType().getID());
    if (!conversion)
        vqErrMsgId(component_DOVRIK::catalog_class::key_MissingType(description->getName()));
    return conversion;
}

vqArray_tag* propertyValueToArray(const COSPropInfo* description, COSValue value)
{
    vqArray_tag* array = pointerValue<vqArray_tag*>(propertyConversion(description)->to(value));
    try {
        // The array already exists here, so a failure of the in-place step has to free it before
        // the error goes on.
        teskConvertArrayToExternalInPlace(array, false);
    } catch (...) {
        vqDestroyArray(array);
        throw;
    }
    return array;
}

vqArray_tag* readPropertyAsArray(
    COSPropInfo* description, COSInterface* property, COSInterface* object, const COSClient* client)
{
    COSInterfaceI* const instance = object ? COSInterfaceI::from(object) : nullptr;
    // A non-null object that yields no instance raises before anything is read, so this path has
    // no value to release.
    if (object && !instance)
        throwError<InvalidHandleMsgException>();
    const COSValue value = instance ? instance->igetDirect(client, property) : description->getValue(nullptr);
    vqArray_tag* result = nullptr;
    try {
        result = propertyValueToArray(description, value);
    } catch (...) {
        description->releaseValue(object, value);
        throw;
    }
    // The array is finished by now; releasing earlier would let the conversion read a value
    // already given back.
    description->releaseValue(object, value);
    if (instance && description->isListenerGetAllowed())
        instance->notifyPostGet(property);
    return result;
}

COSValue arrayToPropertyValue(const COSPropInfo* description, const vqArray_tag* array)
{
    // The conversion reads the array; the word type has no const form.
    return propertyConversion(description)->from(COSValue(const_cast<vqArray_tag*>(array)));
}

} // namespace tesk
