#include "display/PropertyQueries.h"

#include <string>
#include <utility>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSInterface.h>
#include <tesk/COSIterator.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "builtin/UnknownPropHandlerCalls.h"
#include "display/GetVisitor.h"
#include "display/ListingAccess.h"
#include "display/PropertyValueConversion.h"
#include "display/SetVisitor.h"
#include "display/resolveUnknownPropertyName.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "objects/CheckSuperclassAccess.h"

namespace tesk {

namespace keys = component_DOVRIK::catalog_class;

namespace {

using Listed = std::vector<COSInterfacePtr>;

/// The field names of a listing, one per property description listed, in listing order. The
/// names belong to the descriptions, which the listing keeps alive.
class FieldNames {
public:
    explicit FieldNames(const Listed& listed)
        : names_(static_cast<const char**>(utCalloc(listed.size(), sizeof(const char*))))
    {
        if (!names_ && !listed.empty())
            vqErrMsgId(keys::key_OutOfMemory());
        for (const COSInterfacePtr& property : listed) {
            if (const COSPropInfo* description = cosiToProp(property))
                names_[count_++] = description->getName();
        }
    }
    ~FieldNames() { utFree(names_); }
    FieldNames(const FieldNames&) = delete;
    FieldNames& operator=(const FieldNames&) = delete;

    /// An m-by-1 structure with these fields, out of automatic clean-up: the caller destroys it.
    vqArray_tag* makeStruct(std::size_t m) const
    {
        vqArray_tag* listing = vqCreateStructMatrix_730(m, 1, count_, names_);
        vqSetArrayScope(listing, 0);
        return listing;
    }

private:
    const char** names_;
    int count_ = 0;
};

const char* classNameOf(COSClass* cls)
{
    return cls->getClassID().getText();
}

/// The class properties a visitor keeps, to which the caller appends dynamic ones.
template <class Visitor>
Listed classProperties(COSClass* cls, const COSClient* client)
{
    Visitor visitor(client, cls->getClassID());
    cls->applyToAllProperties(&visitor);
    const std::vector<COSInterface*>& kept = visitor.getProperties();
    return Listed(kept.begin(), kept.end());
}

template <class Accepts>
void appendDynamicProperties(COSInterface* object, Listed& listed, Accepts accepts)
{
    for (COSIterator dynamic = object->getDynamicProperties(); dynamic.hasMoreElements();) {
        COSInterfacePtr property = dynamic.nextElement();
        if (accepts(property))
            listed.push_back(std::move(property));
    }
}

/// The listing's shared-data copy, for the caller; the working structure goes.
vqArray_tag* handOut(vqArray_tag* listing)
{
    const ScopeExit drop([listing] { vqDestroyArray(listing); });
    return vqCreateSharedDataCopy(listing);
}

/// The possible-values cell of a property. A type whose values are a finite set must have its
/// conversion from "any", which is asked with the property's name before any value is made.
vqArray_tag* possibleValuesOf(const COSPropInfo* description)
{
    const COSDataTypePtr type = description->getDataType();
    const COSDataType* dataType = COSDataTypePtrHelper().getObject(type);
    if (!dataType)
        vqErrMsgId(keys::key_MissingType(description->getName()));
    if (dataType->isPossibleValuesFinite())
        propertyConversion(description);
    return buildCellOfPossibleValues(type);
}

[[noreturn]] void raiseNotFound(const std::string& name, COSClass* cls)
{
    vqErrMsgId(keys::key_setgetPropertyNotFound(name.c_str(), classNameOf(cls), classNameOf(cls)));
}

} // namespace

COSInterfacePtr getLiveArrayElement(const vqArray_tag* array, std::size_t index)
{
    COSInterfacePtr object = omGetArrayElement(array, static_cast<unsigned long>(index));
    if (!object)
        vqErrMsgId(keys::key_MissingObject());
    if (object->isDestroyed())
        vqErrMsgId(keys::key_InvalidHandle());
    return object;
}

namespace {

vqArray_tag* gettableListing(const vqArray_tag* array, const COSClient* client, COSClass* cls)
{
    const std::size_t n = vqGetNumberOfElements(array);
    const COSNameID classID = cls->getClassID();
    Listed listed = classProperties<GetVisitor>(cls, client);
    // The elements of an array may differ in their dynamic properties: only one object lists its own.
    if (n == 1) {
        const COSInterfacePtr object = getLiveArrayElement(array, 0);
        appendDynamicProperties(object, listed,
            [&](const COSInterfacePtr& property) { return propIsGettable(client, classID, property, true); });
    }

    const FieldNames fields(listed);
    vqArray_tag* listing = fields.makeStruct(n);
    OnFailure drop([listing] { vqDestroyArray(listing); });
    // Property by property, so that get functions and get events run for all elements of one
    // property before the next.
    int field = 0;
    for (const COSInterfacePtr& property : listed) {
        COSPropInfo* description = cosiToProp(property);
        if (!description)
            continue;
        // Before the first value is read: a value that cannot be converted is not read at all.
        propertyConversion(description);
        for (std::size_t i = 0; i < n; ++i) {
            const COSInterfacePtr object = getLiveArrayElement(array, i);
            vqSetFieldByNumber_730(
                listing, i, field, readPropertyAsArray(description, property, object, client));
        }
        ++field;
    }
    drop.dismiss();
    return handOut(listing);
}

vqArray_tag* settableListing(const vqArray_tag* array, const COSClient* client, COSClass* cls)
{
    const COSInterfacePtr object = getLiveArrayElement(array, 0);
    const COSNameID classID = cls->getClassID();
    Listed listed = classProperties<SetVisitor>(cls, client);
    appendDynamicProperties(object, listed, [&](const COSInterfacePtr& property) {
        return propIsSetDisplayable(client, classID, cosiToProp(property));
    });

    const FieldNames fields(listed);
    vqArray_tag* listing = fields.makeStruct(1);
    OnFailure drop([listing] { vqDestroyArray(listing); });
    int field = 0;
    for (const COSInterfacePtr& property : listed) {
        if (const COSPropInfo* description = cosiToProp(property))
            vqSetFieldByNumber_730(listing, 0, field++, possibleValuesOf(description));
    }
    drop.dismiss();
    return handOut(listing);
}

vqArray_tag* possibleValuesOfName(
    const vqArray_tag* array, const COSClient* client, COSClass* cls, const vqArray_tag* name)
{
    // At full length: a cut name could name another property.
    const std::string text = vqArrayToStdString(name);
    const COSInterfacePtr object = getLiveArrayElement(array, 0);

    COSInterfacePtr property;
    const COSNameID exact = COSDictionary::queryNameID(text.c_str());
    if (!exact.isEmpty())
        property = cls->getProperty(exact);
    bool ambiguous = false;
    if (!property)
        property = resolveUnknownPropertyName(object, cls, text.c_str(), ambiguous);
    if (!property) {
        if (cls->isDerivedFrom(unknownPropHandlerID()))
            return invokeSetReturnAllPossibleValues(cls, client, object, text.c_str());
        if (ambiguous)
            vqErrMsgId(keys::key_AmbiguousProperty(classNameOf(cls), text.c_str()));
        raiseNotFound(text, cls);
    }
    const COSPropInfo* description = cosiToProp(property);
    if (!description)
        raiseNotFound(text, cls);
    if (!isPropertyAccessGranted(client, description, cls, PropertyOperation::kSet))
        vqErrMsgId(keys::key_SetProhibited(text.c_str(), classNameOf(cls)));
    return possibleValuesOf(description);
}

vqArray_tag* cellOfPossibleValues(const COSDataTypePtr& type)
{
    const COSDataType* dataType = COSDataTypePtrHelper().getObject(type);
    if (!dataType || !dataType->isPossibleValuesFinite())
        return vqCreateCellMatrix(0, 0);
    const COSTypeConversion* conversion = COSTypeRepository::getConversion(COSNameID("any"), type.getID());
    if (!conversion)
        vqErrMsgId(keys::key_MissingType(type.getID().getText()));

    // Private copies until the cell is made; an empty slot where a value converts to no array.
    std::vector<vqArray_tag*> kept;
    const ScopeExit dropKept([&kept] {
        for (vqArray_tag* copy : kept)
            vqDestroyArray(copy);
    });
    for (Enumeration<COSValue> values = dataType->getPossibleValues(); values.hasMoreElements();) {
        kept.push_back(nullptr);
        vqArray_tag* converted = pointerValue<vqArray_tag*>(conversion->to(values.nextElement()));
        if (converted) {
            const ScopeExit dropConverted([converted] { vqDestroyArray(converted); });
            kept.back() = vqCreateSharedCopyNotOnArrayList(converted);
        }
    }
    vqArray_tag* cell = vqCreateCellMatrix(kept.size(), 1);
    OnFailure dropCell([cell] { vqDestroyArray(cell); });
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i])
            vqSetCell(cell, i, vqCreateSharedDataCopy(kept[i]));
    }
    return cell;
}

} // namespace

// Out of memory in the standard library's containers is the library's own error here too.

vqArray_tag* getAllGetVisibleProperties(const vqArray_tag* array, const COSClient* client, COSClass* cls)
{
    return translateOutOfMemory([&] { return gettableListing(array, client, cls); });
}

vqArray_tag* getAllSetVisibleProperties(const vqArray_tag* array, const COSClient* client, COSClass* cls)
{
    return translateOutOfMemory([&] { return settableListing(array, client, cls); });
}

vqArray_tag* getAllPossibleValuesForProperty(
    const vqArray_tag* array, const COSClient* client, COSClass* cls, const vqArray_tag* name)
{
    return translateOutOfMemory([&] { return possibleValuesOfName(array, client, cls, name); });
}

vqArray_tag* buildCellOfPossibleValues(const COSDataTypePtr& type)
{
    return translateOutOfMemory([&] { return cellOfPossibleValues(type); });
}

} // namespace tesk
