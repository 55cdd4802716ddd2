// The calls by which set and get hand a property name that a class does not have to the class's
// own methods, for classes derived from "internal.dovrik.class.UnknownPropHandler".
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

class COSClass;
class COSClient;

/// "internal.dovrik.class.UnknownPropHandler", the class whose subclasses take these calls.
const COSNameID& unknownPropHandlerID();

/// Calls the method of the class by name as the client, so that a derived class's own definition
/// runs, with the object as a 1-by-1 array, the name as text and, when value is given, a shared
/// copy of it. The arguments are freed when the call ends, also by an error. Returns the first
/// output, owned by the caller; null when the method gave none or the class has no such method.
vqArray_tag* callUnknownPropHandlerMethod(COSClass* cls, const COSClient* client, COSInterfacePtr object,
    const char* methodName, const char* name, const vqArray_tag* value, int outputCount);

/// setUnknownPropValue(object, name, value); what the method does is not examined.
void invokeSetWithValue(COSClass* cls, const COSClient* client, COSInterfacePtr object, const char* name,
    const vqArray_tag* value);

/// setUnknownPropValue(object, name) asked for the possible values of the name: a new array
/// owned by the caller, which must be a cell, a struct or a class-folder object.
vqArray_tag* invokeSetReturnAllPossibleValues(
    COSClass* cls, const COSClient* client, COSInterfacePtr object, const char* name);

/// getUnknownPropValue(object, name): the value the method returned, owned by the caller.
vqArray_tag* invokeGetUnknownValue(
    COSClass* cls, const COSClient* client, COSInterfacePtr object, const char* name);

} // namespace tesk
