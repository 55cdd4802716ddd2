#include "host/omLookupPropertyMetaData.h"

#include <tesk/COSClient.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSString.h>
#include <tesk/omObjectArray.h>
#include <vq/vqArray.h>
#include <vq/vqContext.h>

#include "classes/COSClassI.h"
#include "classes/PropertyAttributes.h"
#include "foundation/COSDictionaryI.h"
#include "host/omGetPropertyMetaDataArray.h"

namespace tesk {

namespace {

class PropertyLookup {
public:
    PropertyLookup(const vqArray_tag* array, const char* name)
        : array_(array)
        , name_(name)
    {
    }

    vqArray_tag* run();

private:
    bool findClass();
    vqArray_tag* throughCallingClass(const PropertyAttributes& record);
    vqArray_tag* fromRecord(PropertyAttributes& record);
    vqArray_tag* withoutRecord();
    bool isScalarObjectArray() const { return !classReference_ && vqGetNumberOfElements(array_) == 1; }
    /// The class of the running code when the array's class derives from it; loads nothing.
    COSClassI* callingClass() const;
    COSInterfacePtr partial(COSClassI* cls, COSNameID& matched)
    {
        return cls->getPartialProperty(COSString(name_), ambiguous_, matched);
    }
    /// Keeps the answer in the record, where it replaces an older one, and hands out a copy.
    vqArray_tag* cache(PropertyAttributes& record, vqArray_tag* made);

    const vqArray_tag* array_;
    const char* name_;
    COSClassI* class_ = nullptr;
    bool classReference_ = false;
    // One flag for every inexact search, holding what the last one said.
    bool ambiguous_ = false;
};

vqArray_tag* PropertyLookup::run()
{
    if (!findClass())
        return nullptr;
    if (PropertyAttributes* record = class_->findPropertyAttributes(name_)) {
        if (record->bits & PropertyAttributes::kTakenByMethod)
            return nullptr;
        if (isScalarObjectArray() && !omGetArrayElement(array_, 0))
            return nullptr;
        // Before the kept answer: that one was made for code outside the calling class.
        if (vqArray_tag* found = throughCallingClass(*record))
            return found;
        if (record->array)
            return vqCreateSharedDataCopy(record->array);
        if (vqArray_tag* found = fromRecord(*record))
            return found;
    }
    return withoutRecord();
}

bool PropertyLookup::findClass()
{
    if (omIsSchemaID(array_)) {
        classReference_ = true;
        class_ = COSClassI::igetClass(omGetClassNameIDFromArray(array_), true);
        omInitClass(class_, true);
    } else {
        class_ = omGetHomogeneousClass(array_, false);
    }
    return class_ != nullptr;
}

vqArray_tag* PropertyLookup::throughCallingClass(const PropertyAttributes& record)
{
    if (!(record.bits & PropertyAttributes::kSuperclassPrivateGet))
        return nullptr;
    COSNameID matched;
    COSClassI* calling = callingClass();
    if (!calling || !partial(calling, matched))
        return nullptr;
    // The calling class's own record: the one its meta data reads back with once refreshed,
    // and the one whose direct-access answer is about this property.
    return omGetPropertyMetaDataArray(
        calling->getClassID(), matched, calling->findPropertyAttributes(matched), calling->getMetaObject());
}

vqArray_tag* PropertyLookup::fromRecord(PropertyAttributes& record)
{
    COSNameID matched;
    const COSNameID classID = class_->getClassID();
    if (record.bits & PropertyAttributes::kEnumerationMember)
        return cache(
            record, omGetPropertyMetaDataArray(classID, COSNameID(name_), &record, class_->getMetaObject()));
    if (partial(class_, matched))
        return cache(record, omGetPropertyMetaDataArray(classID, matched, &record, class_->getMetaObject()));
    return nullptr;
}

vqArray_tag* PropertyLookup::withoutRecord()
{
    if (isScalarObjectArray()) {
        COSInterface* object = omOpaqueArrayToCOSInterface(array_);
        if (!object)
            return nullptr;
        // A name never interned is no dynamic property's: asked without entering it.
        const COSNameID name = COSDictionaryI::queryNameID(name_);
        if (!name.isEmpty() && object->getDynamicProperty(name))
            return omGetPropertyMetaDataArray(class_->getClassID(), name, nullptr, nullptr);
    }
    COSNameID matched;
    if (COSClassI* calling = callingClass(); calling && partial(calling, matched))
        return omGetPropertyMetaDataArray(calling->getClassID(), matched, nullptr, nullptr);
    if (!ambiguous_ && partial(class_, matched))
        return omGetPropertyMetaDataArray(class_->getClassID(), matched, nullptr, nullptr);
    if (ambiguous_)
        throwError<AmbiguousPropertyNameMsgException>("", name_);
    return nullptr;
}

COSClassI* PropertyLookup::callingClass() const
{
    const COSClient* client = omGetClient();
    COSClassI* calling = client ? COSClassI::igetClass(client->getClassID(), false) : nullptr;
    return calling && class_->isDerivedFrom(calling->getClassID()) ? calling : nullptr;
}

vqArray_tag* PropertyLookup::cache(PropertyAttributes& record, vqArray_tag* made)
{
    vqSetArrayScope(made, 0);
    if (record.array)
        vqDestroyArray(record.array);
    record.array = made;
    return vqCreateSharedDataCopy(made);
}

} // namespace

vqArray_tag* omLookupPropertyMetaData(const vqArray_tag* array, const char* name)
{
    if (!array || !name || !teskIsTESK(array))
        return nullptr;
    return PropertyLookup(array, name).run();
}

} // namespace tesk
