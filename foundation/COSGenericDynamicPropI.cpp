#include "foundation/COSGenericDynamicPropI.h"

#include <memory>

#include <fl/except.h>
#include <tesk/COSDataType.h>
#include <tesk/COSInterface.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include <tesk/omObjectArray.h>

#include "foundation/HostServices.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

bool isPresent(vqArray_tag* function)
{
    return function && !vqIsEmpty(function);
}

/// A persistent array made for one call, destroyed when the call is over.
class CallArray {
public:
    explicit CallArray(vqArray_tag* array)
        : array_(array)
    {
        if (array_)
            vqSetArrayScope(array_, 0);
    }
    ~CallArray() { vqDestroyArray(array_); }
    CallArray(const CallArray&) = delete;
    CallArray& operator=(const CallArray&) = delete;
    vqArray_tag* get() const { return array_; }

private:
    vqArray_tag* array_;
};

/// The object's root record, made when making is true and it has none yet.
RootRecordPtr rootOf(COSInterface* object, bool making)
{
    auto* instance = COSInterfaceI::from(object);
    if (!instance)
        return RootRecordPtr();
    return making ? instance->getRootRecord() : instance->findRootRecord();
}

/// The conversion between environment arrays and values of the type.
COSTypeConversion* conversionFor(const COSDataTypePtr& type)
{
    return COSTypeRepository::getConversion(COSNameID("any"), type.getID());
}

} // namespace

COSGenericProp* COSGenericProp::createNewDynamicProp(
    COSString name, COSNameID typeName, COSNameID typePackage)
{
    auto property = std::make_unique<COSGenericDynamicPropI>(
        std::move(name), std::move(typeName), std::move(typePackage));
    if (COSDataType* type = property->getResolvedTypeOrNull())
        property->setRawValue(nullptr, type->getDefaultValue());
    property->setInitAllowed(false);
    return property.release();
}

COSGenericProp* COSGenericProp::createNewDynamicProp(
    COSString name, COSCustomDynamicPropGetSet* custom, COSNameID typeName, COSNameID typePackage)
{
    auto property = std::make_unique<COSGenericDynamicPropI>(
        std::move(name), std::move(typeName), std::move(typePackage));
    // Taken only once nothing can fail: the custom object stays the caller's
    // when no description takes it.
    property->getResolvedTypeOrNull();
    property->setInitAllowed(false);
    property->setCustomGetSet(custom);
    return property.release();
}

COSCustomDynamicPropGetSet::~COSCustomDynamicPropGetSet() = default;

COSGenericDynamicPropI::COSGenericDynamicPropI(COSString name, COSNameID typeName, COSNameID typePackage)
    : COSGenericPropI(std::move(name), std::move(typeName), std::move(typePackage))
{
}

COSGenericDynamicPropI::~COSGenericDynamicPropI()
{
    try {
        if (owner_ && !owner_->isBeingDestroyed()) {
            const COSNameID name = ownerKey_;
            // Past this destructor's start this description reads as destructible: the
            // property object the owner lets go of must not delete it a second time.
            const COSNameID metaClassID = getSchemaDynamicPropertyClassID();
            if (COSInterfacePtr property = owner_->getDynamicProperty(name);
                property && property->getData(metaClassID) == this)
                property->setData(metaClassID, nullptr);
            owner_->removeDynamicProperty(name);
        }
    } catch (...) {
        // The description goes all the same; the owner keeps what it could
        // not remove.
    }
    if (owner_)
        setOwningObject(nullptr);
    if (custom_) {
        delete custom_;
        return;
    }
    if (COSDataType* type = typeOrNull())
        releaseInternal(type, value_);
}

COSDataType* COSGenericDynamicPropI::typeOrNull() const
{
    try {
        return getCachedType();
    } catch (const fl::except::IUserException&) {
        return nullptr;
    }
}

bool COSGenericDynamicPropI::isRunningFor(vqArray_tag* function, COSInterface* object)
{
    if (!isPresent(function))
        return false;
    CallArray objectArray(omCreateCOSInterfaceScalar(object));
    vqArray_tag* arguments[] = { objectArray.get() };
    return omIsExecutingFunction(function, 1, arguments);
}

bool COSGenericDynamicPropI::isListenerGetAllowed() const
{
    return COSGenericPropI::isListenerGetAllowed() && !isRunningFor(getGetFunction(), owner_);
}

bool COSGenericDynamicPropI::isListenerSetAllowed() const
{
    return COSGenericPropI::isListenerSetAllowed() && !isRunningFor(getSetFunction(), owner_);
}

COSValue COSGenericDynamicPropI::getRawValue(COSInterface*)
{
    return value_;
}

void COSGenericDynamicPropI::setRawValue(COSInterface*, COSValue value)
{
    COSDataType* type = typeOrNull();
    if (!type)
        return;
    replaceHeld(type, value_, value, rooting_);
}

COSValue COSGenericDynamicPropI::getValue(COSInterface* object)
{
    if (custom_)
        return custom_->getValue(object);
    vqArray_tag* function = getGetFunction();
    if (!isPresent(function))
        return getRawValue(object);
    CallArray objectArray(omCreateCOSInterfaceScalar(object));
    vqArray_tag* arguments[] = { objectArray.get() };
    if (omIsExecutingFunction(function, 1, arguments))
        return getRawValue(object);

    vqArray_tag* result = nullptr;
    vqInvokeFunctionHandle(function, 1, &result, 1, arguments);
    if (result && result->classID() == vqUnknownClass) {
        vqDestroyArray(result);
        result = nullptr;
    }
    CallArray returned(result);
    COSDataTypePtr dataType = getDataType();
    COSDataType* type = getResolvedType();
    COSTypeConversion* conversion = conversionFor(dataType);
    return conversion ? conversion->from(COSValue(returned.get()))
                      : type->copyInternal(COSValue(returned.get()));
}

void COSGenericDynamicPropI::setValue(COSInterface* object, COSValue value)
{
    if (custom_)
        return custom_->setValue(object, value);
    vqArray_tag* function = getSetFunction();
    if (!isPresent(function))
        return setRawValue(object, value);

    COSDataTypePtr dataType = getDataType();
    getResolvedType();
    COSTypeConversion* conversion = conversionFor(dataType);
    auto* given = pointerValue<vqArray_tag*>(value);
    CallArray valueArray(conversion ? pointerValue<vqArray_tag*>(conversion->to(value))
                                    : (given ? vqCreateSharedDataCopy(given) : nullptr));
    CallArray objectArray(omCreateCOSInterfaceScalar(object));
    COSInterfacePtr held(object);
    vqArray_tag* arguments[] = { objectArray.get(), valueArray.get() };
    if (omIsExecutingFunction(function, 2, arguments))
        return setRawValue(object, value);
    vqArray_tag* result = nullptr;
    vqInvokeFunctionHandle(function, 0, &result, 2, arguments);
    vqDestroyArray(result);
}

void COSGenericDynamicPropI::releaseValue(COSInterface* object, COSValue value)
{
    if (custom_)
        return custom_->release(object, value);
    // Only a get function's result is a copy: the stored value stays.
    if (isPresent(getGetFunction()) && !isRunningFor(getGetFunction(), object)) {
        if (COSDataType* type = typeOrNull())
            releaseInternal(type, value);
    }
}

Enumeration<COSInterface*> COSGenericDynamicPropI::getInterfaces(const COSClient*, COSInterface* object)
{
    if (custom_)
        return custom_->getInterfaces(object);
    if (isDependent())
        return {};
    COSDataType* type = typeOrNull();
    return type ? type->getInterfaces(value_) : Enumeration<COSInterface*>();
}

Enumeration<vqArray_tag*> COSGenericDynamicPropI::getDVArrays(const COSClient*, COSInterface* object)
{
    if (custom_)
        return custom_->getDVArrays(object);
    if (isDependent())
        return {};
    return arraysIn(typeOrNull(), value_);
}

void COSGenericDynamicPropI::setTypeName(const COSNameID& typeName)
{
    if (typeName == getTypeName())
        return;
    if (!value_.isZero()) {
        if (COSDataType* type = typeOrNull())
            releaseInternal(type, value_);
        value_ = COSValue();
    }
    replaceTypeName(typeName);
}

void COSGenericDynamicPropI::setRootingObject(COSInterface* object)
{
    rooting_ = object;
}

void COSGenericDynamicPropI::setOwningObject(COSInterface* object)
{
    COSNameID key = object ? COSNameID(getName()) : COSNameID();
    // Records are made only to link; without both there is no link to take away.
    const RootRecordPtr rooting = rootOf(rooting_, object != nullptr);
    if (object) {
        if (rooting && rootOf(object, true))
            vqAddParentRoot(rooting, rootOf(object, true));
    } else if (owner_ && rooting && rootOf(owner_, false)) {
        vqRemoveParentRoot(rooting, rootOf(owner_, false));
    }
    owner_ = object;
    ownerKey_ = std::move(key);
}

} // namespace tesk
