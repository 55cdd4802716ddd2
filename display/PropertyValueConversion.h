// Property values to and from the environment's arrays, through the property type's conversion.
#pragma once

#include <tesk/COSValue.h>

struct vqArray_tag;

namespace tesk {

class COSClient;
class COSInterface;
class COSPropInfo;
class COSTypeConversion;

/// The conversion between "any" and the property's data type. A type without one raises
/// MissingType with the property's name, so that no value is read or stored unconverted.
COSTypeConversion* propertyConversion(const COSPropInfo* description);

/// A new array (the caller's) of the property's value, its object references in external form.
/// The value stays the caller's to release.
vqArray_tag* propertyValueToArray(const COSPropInfo* description, COSValue value);

/// The value through the description: a get function, PreGet and PostGet for an object's
/// property (a null object reads a static one); converted to an array with external references.
/// The value read goes back to the description on every way out. A new array, the caller's.
vqArray_tag* readPropertyAsArray(
    COSPropInfo* description, COSInterface* property, COSInterface* object, const COSClient* client);

/// The property type's value for the array, which is not consumed; the caller destroys the value
/// through the data type.
COSValue arrayToPropertyValue(const COSPropInfo* description, const vqArray_tag* array);

} // namespace tesk
