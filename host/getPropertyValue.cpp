#include "host/getPropertyValue.h"

#include <cstddef>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSInterface.h>
#include <tesk/COSPropInfo.h>
#include <vq/vq.h>

#include "builtin/UnknownPropHandlerCalls.h"
#include "display/ListingAccess.h"
#include "display/PropertyQueries.h"
#include "display/PropertyValueConversion.h"
#include "display/resolveUnknownPropertyName.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace keys = component_DOVRIK::catalog_class;

namespace {

/// Element i of the column: row i of a cell, else field `column` of struct element i. The
/// container takes the value.
void storeValue(vqArray_tag* out, std::size_t i, std::size_t n, int column, vqArray_tag* value)
{
    if (out->classID() == vqCellClass)
        vqSetCell(out, i + n * static_cast<std::size_t>(column), value);
    else
        vqSetFieldByNumber_730(out, i, column, value);
}

[[noreturn]] void raiseNotFound(const char* name, const char* className)
{
    vqErrMsgId(keys::key_setgetPropertyNotFound(name, className, className));
}

/// The description of a property the client may read by name (hidden ones too), with the
/// conversion of its type checked before any value is read.
COSPropInfo* readableDescription(
    const COSClient* client, COSClass* cls, const COSInterfacePtr& property, const char* name)
{
    const char* const className = cls->getClassID().getText();
    COSPropInfo* const description = cosiToProp(property);
    if (!description)
        raiseNotFound(name, className);
    if (!propIsGettable(client, cls->getClassID(), property, false))
        vqErrMsgId(keys::key_GetProhibited(name, className));
    propertyConversion(description);
    return description;
}

void getValueOfKnownClassProperty(const COSClient* client, COSClass* cls, const vqArray_tag* array,
    const COSInterfacePtr& property, const char* name, int column, vqArray_tag* out)
{
    COSPropInfo* const description = readableDescription(client, cls, property, name);
    const std::size_t n = vqGetNumberOfElements(array);
    for (std::size_t i = 0; i < n; ++i) {
        const COSInterfacePtr object = getLiveArrayElement(array, i);
        storeValue(out, i, n, column, readPropertyAsArray(description, property, object, client));
    }
}

/// Elements may differ in their dynamic properties and classes: the name is resolved on each.
void getValueOfAmbiguousOrInstanceProperty(
    const COSClient* client, const vqArray_tag* array, const char* name, int column, vqArray_tag* out)
{
    const std::size_t n = vqGetNumberOfElements(array);
    for (std::size_t i = 0; i < n; ++i) {
        const COSInterfacePtr object = getLiveArrayElement(array, i);
        COSClass* const elementClass = object->getClass();
        if (!elementClass)
            vqErrMsgId(keys::key_InvalidHandle());
        bool ambiguous = false;
        const COSInterfacePtr property = resolveUnknownPropertyName(object, elementClass, name, ambiguous);
        if (!property) {
            if (elementClass->isDerivedFrom(unknownPropHandlerID())) {
                storeValue(out, i, n, column, invokeGetUnknownValue(elementClass, client, object, name));
                continue;
            }
            const char* const className = elementClass->getClassID().getText();
            if (ambiguous)
                vqErrMsgId(keys::key_AmbiguousProperty(className, name));
            raiseNotFound(name, className);
        }
        COSPropInfo* const description = readableDescription(client, elementClass, property, name);
        storeValue(out, i, n, column, readPropertyAsArray(description, property, object, client));
    }
}

} // namespace

void getPropertyValue(const COSClient* client, COSClass* cls, const vqArray_tag* array, const char* name,
    int column, vqArray_tag* out)
{
    // A name never interned is no property of the class; asking does not intern it.
    const COSNameID exact = COSDictionary::queryNameID(name);
    const COSInterfacePtr property = exact.isEmpty() ? COSInterfacePtr() : cls->getProperty(exact);
    if (property)
        getValueOfKnownClassProperty(client, cls, array, property, name, column, out);
    else
        getValueOfAmbiguousOrInstanceProperty(client, array, name, column, out);
}

} // namespace tesk
