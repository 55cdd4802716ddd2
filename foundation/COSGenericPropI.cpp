#include "foundation/COSGenericPropI.h"

#include <cstring>

#include <tesk/COSArrayDataType.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSInterface.h>
#include <tesk/COSJITInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/MatrixEnum.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

COSDataType* typeOf(const COSDataTypePtr& dataType)
{
    return COSDataTypePtrHelper().getObject(dataType);
}

bool isArrayType(COSDataType* type)
{
    return type && type->isDOVRIKArrayType();
}

/// A slot's leading bytes as a T, copied: slots are not aligned for T.
template <class T>
T readSlot(const unsigned char* slot)
{
    T value {};
    std::memcpy(&value, slot, sizeof value);
    return value;
}

template <class T>
void writeSlot(unsigned char* slot, T value)
{
    std::memcpy(slot, &value, sizeof value);
}

// storeUnheld for a storage kind already asked of the type: a set asks it once.
[[gnu::always_inline]] inline bool storeByStorage(COSStorageType storage, unsigned char* slot, COSValue value)
{
    std::uint64_t const word = value.word();
    switch (storage) {
    case kBoolStorage:
        writeSlot(slot, static_cast<unsigned char>(word != 0 ? 1 : 0));
        return true;
    case kInt8Storage:
        writeSlot(slot, static_cast<std::uint8_t>(word));
        return true;
    case kInt16Storage:
        writeSlot(slot, static_cast<std::uint16_t>(word));
        return true;
    case kInt32Storage:
        writeSlot(slot, static_cast<std::uint32_t>(word));
        return true;
    case kInt64Storage:
    case kDoubleStorage:
        writeSlot(slot, word);
        return true;
    case kFloatStorage:
        writeSlot(slot, static_cast<float>(value.asDouble()));
        return true;
    default:
        return false;
    }
}

} // namespace

COSGenericProp* COSGenericProp::createNewGenericProp(
    COSString name, COSNameID typeName, COSNameID typePackage)
{
    return new COSGenericPropI(std::move(name), std::move(typeName), std::move(typePackage));
}

COSGenericPropI::COSGenericPropI(COSString name, COSNameID typeName, COSNameID typePackage)
    : texts_(std::move(name))
    , typePackage_(std::move(typePackage))
    , typeName_(std::move(typeName))
    , typeIsAny_(typeName_ == COSNameID("any"))
{
}

COSGenericPropI::~COSGenericPropI()
{
    releaseHeldValues();
    vqDestroyArray(getFunction_);
    vqDestroyArray(setFunction_);
}

void COSGenericPropI::releaseHeldValues()
{
    // Resolving anew could load classes while a class goes: only a type still
    // at hand releases what the description holds.
    COSDataType* type = typeOf(dataType_);
    if (type) {
        releaseInternal(type, factoryDefault_);
        if (static_)
            releaseInternal(type, staticValue_);
    }
    factoryDefault_ = COSValue();
    staticValue_ = COSValue();
}

COSDataTypePtr COSGenericPropI::getDataType() const
{
    // Read first: a destruction while the type resolves moves the count past it.
    const std::uint64_t checkedAt = COSInterfaceI::getDestructionCount();
    if (!typeOf(dataType_)) {
        COSDataTypePtr found;
        if (!typePackage_.isEmpty()) {
            if (COSPackage* package = COSPackage::getPackage(typePackage_))
                found = package->getRelativeType(typeName_);
        }
        if (!typeOf(found))
            found = COSTypeRepository::getType(typeName_);
        if (!typeOf(found)) {
            COSString text = COSDictionary::getString(typeName_);
            const char* characters = text.getText();
            if (!characters || !*characters)
                vqErrMsgId(component_DOVRIK::catalog_class::key_MissingType(""));
            const char* space = std::strchr(characters, ' ');
            COSNameID className = space
                ? COSNameID(characters, 0, static_cast<unsigned long>(space - characters))
                : typeName_;
            if (!COSClassI::igetClass(className, true))
                throwError<InvalidTypeMsgException>(characters);
            // Loading the class registered its types.
            found = COSTypeRepository::getType(typeName_);
        }
        dataType_ = found;
    }
    cacheType(checkedAt);
    return dataType_;
}

void COSGenericPropI::cacheType(std::uint64_t checkedAt) const
{
    cachedType_ = typeOf(dataType_);
    // A type's storage kind is its own for life: asked once per type, not on every read.
    cachedStorage_ = cachedType_ ? cachedType_->getStorageType() : kPointerStorage;
    cachedArrayType_ = dynamic_cast<const COSArrayDataType*>(cachedType_);
    typeCheckedAt_ = checkedAt;
    typeCheckedByCount_ = COSInterfaceI::from(dataType_) != nullptr;
}

COSDataType* COSGenericPropI::getCachedType() const
{
    // The meta object behind the type answers null once its destruction has begun, and the
    // type is then looked up again. Only a destruction can take the type away, so while the
    // count stands the cached one is still there. An array type replaced or removed since is
    // looked up again by its ID.
    if (cachedType_ && typeCheckedByCount_ && typeCheckedAt_ == COSInterfaceI::getDestructionCount()
        && !(cachedArrayType_ && !cachedArrayType_->isCurrent()))
        return cachedType_;
    return recheckCachedType();
}

COSDataType* COSGenericPropI::recheckCachedType() const
{
    const bool stale = cachedArrayType_ && !cachedArrayType_->isCurrent();
    const std::uint64_t checkedAt = COSInterfaceI::getDestructionCount();
    if (!stale && cachedType_ && typeOf(dataType_) == cachedType_) {
        typeCheckedAt_ = checkedAt;
        return cachedType_;
    }
    // With no type registered under the ID, the old one still serves the values made with it.
    if (stale) {
        const COSDataTypePtr current(COSTypeRepository::getType(dataType_.getID()));
        if (typeOf(current))
            dataType_ = current;
    }
    getDataType();
    return cachedType_;
}

void COSGenericPropI::replaceTypeName(const COSNameID& typeName)
{
    static const COSNameID any("any");
    typeName_ = typeName;
    typeIsAny_ = typeName_ == any;
    dataType_ = COSDataTypePtr();
    cachedType_ = nullptr;
    cachedArrayType_ = nullptr;
    typeCheckedByCount_ = false;
}

COSDataType* COSGenericPropI::getResolvedType() const
{
    COSDataType* type = getCachedType();
    if (!type)
        raiseUnresolvedType();
    return type;
}

void COSGenericPropI::raiseUnresolvedType() const
{
    throwError<InvalidTypeMsgException>(msgText(COSDictionary::getString(typeName_)));
}

void COSGenericPropI::releaseInternal(COSDataType* type, COSValue value)
{
    if (!value.isZero())
        type->destroyInternal(value);
}

void COSGenericPropI::replaceHeld(COSDataType* type, COSValue& held, COSValue value, COSInterface* holder)
{
    const COSValue previous = held;
    held = copyForHolder(type, value, holder);
    releaseInternal(type, previous);
}

Enumeration<vqArray_tag*> COSGenericPropI::arraysIn(COSDataType* type, COSValue value)
{
    if (!isArrayType(type))
        return {};
    auto* array = pointerValue<vqArray_tag*>(value);
    if (!isMatrixArray(array))
        return {};
    return Enumeration<vqArray_tag*>(new MatrixEnum(array));
}

COSValue COSGenericPropI::copyForHolder(COSDataType* type, COSValue value, COSInterface* holder)
{
    // Classes of this system take part in cycle detection: their stored arrays carry no mark
    // for the older object system.
    const auto* arrayType = dynamic_cast<const COSArrayDataType*>(type);
    COSValue copy
        = arrayType ? arrayType->copyInternalForCycleDetectionReadyClass(value) : type->copyInternal(value);
    if (holder && isArrayType(type)) {
        if (auto* array = pointerValue<vqArray_tag*>(copy)) {
            try {
                holder->rootArrayToMe(array);
            } catch (...) {
                // Nobody holds the copy yet.
                releaseInternal(type, copy);
                throw;
            }
        }
    }
    return copy;
}

void COSGenericPropI::setRawValue(COSInterface* object, COSValue value)
{
    if (dependent_)
        return;
    COSDataType* type = getCachedType();
    if (!type)
        raiseUnresolvedType();
    if (static_) {
        replaceHeld(type, staticValue_, value, COSClassI::igetClassInterface(definingClass_, false));
        return;
    }
    auto* block = static_cast<unsigned char*>(blockOf(object));
    if (!block)
        return;
    unsigned char* slot = block + offset_;
    const COSStorageType storage = cachedStorage_;
    if (storage != kPointerStorage) {
        storeByStorage(storage, slot, value);
        return;
    }
    COSValue copy = copyForHolder(type, value, object);
    const auto previous = readSlot<std::uint64_t>(slot);
    writeSlot(slot, copy.word());
    releaseInternal(type, COSValue::fromWord(previous));
}

bool COSGenericPropI::storeUnheld(const COSDataType* type, unsigned char* slot, COSValue value)
{
    return storeByStorage(type->getStorageType(), slot, value);
}

COSValue COSGenericPropI::getRawValue(COSInterface* object)
{
    if (dependent_)
        return COSValue();
    COSDataType* type = nullptr;
    if (!typeIsAny_ && !(type = getCachedType()))
        raiseUnresolvedType();
    if (static_)
        return staticValue_;
    const auto* block = static_cast<const unsigned char*>(blockOf(object));
    if (!block)
        return COSValue();
    const unsigned char* slot = block + offset_;
    if (!type)
        return COSValue::fromWord(readSlot<std::uint64_t>(slot));
    switch (cachedStorage_) {
    case kBoolStorage:
        return COSValue::fromWord(readSlot<unsigned char>(slot));
    case kInt8Storage:
        return COSValue::fromInt(readSlot<std::int8_t>(slot));
    case kInt16Storage:
        return COSValue::fromInt(readSlot<std::int16_t>(slot));
    case kInt32Storage:
        return COSValue::fromInt(readSlot<std::int32_t>(slot));
    case kFloatStorage:
        return COSValue::fromDouble(readSlot<float>(slot));
    default:
        return COSValue::fromWord(readSlot<std::uint64_t>(slot));
    }
}

void COSGenericPropI::destroyValue(COSInterfacePtr object)
{
    if (dependent_)
        return;
    COSDataType* type = getResolvedType();
    if (static_ || type->getStorageType() != kPointerStorage)
        return;
    auto* block = static_cast<unsigned char*>(blockOf(object));
    if (!block)
        return;
    unsigned char* slot = block + offset_;
    const auto previous = readSlot<std::uint64_t>(slot);
    writeSlot<std::uint64_t>(slot, 0);
    releaseInternal(type, COSValue::fromWord(previous));
}

void COSGenericPropI::setFactoryDefault(COSValue value)
{
    COSDataType* type = getResolvedType();
    replaceHeld(type, factoryDefault_, value, COSClassI::igetClassInterface(definingClass_, false));
    // The instance plans of the defining class and its subclasses hold the defaults they copy.
    // Before the class is built the property has no defining class, and no plan is kept.
    if (COSClassI::isClassCreated(definingClass_)) {
        if (COSClassI* cls = COSClassI::igetClass(definingClass_, false))
            cls->invalidateInstancePlans();
    }
}

void COSGenericPropI::setMemberGetAccess(MemberAccess access)
{
    if (access == kImmutableAccess)
        throwError<GetAccessSetToImmutableMsgException>();
    getAccess_.access = access;
}

void COSGenericPropI::setExtendedGetAccess(const ExtendedMemberAccess& access)
{
    setMemberGetAccess(access.access);
    assignAccess(getAccess_, access);
}

bool COSGenericPropI::canContainInterfaces()
{
    if (dependent_ || static_)
        return false;
    try {
        COSDataType* type = getCachedType();
        return type && type->canContainInterfaces();
    } catch (const fl::except::IUserException&) {
        return false;
    }
}

Enumeration<COSInterface*> COSGenericPropI::getInterfaces(const COSClient*, COSInterface* object)
{
    if (dependent_)
        return {};
    const COSValue value = getRawValue(object);
    return getResolvedType()->getInterfaces(value);
}

Enumeration<vqArray_tag*> COSGenericPropI::getDVArrays(const COSClient*, COSInterface* object)
{
    if (dependent_)
        return {};
    try {
        COSDataType* type = getCachedType();
        if (!isArrayType(type))
            return {};
        return arraysIn(type, getRawValue(object));
    } catch (const fl::except::IUserException&) {
        return {};
    }
}

void COSGenericPropI::setFunction(vqArray_tag*& stored, vqArray_tag* function)
{
    // Copied before the old one goes, so storing the stored handle again
    // copies a live array.
    vqArray_tag* copy = function ? vqUnshareEx(vqCreateSharedCopyNotOnArrayList(function)) : nullptr;
    vqDestroyArray(stored);
    stored = copy;
}

void COSGenericPropI::setGetFunction(vqArray_tag* function)
{
    setFunction(getFunction_, function);
}

void COSGenericPropI::setSetFunction(vqArray_tag* function)
{
    setFunction(setFunction_, function);
}

COSValue* COSJITInterface::getStaticPropertyPointer(COSNameID className, COSNameID propertyName)
{
    COSClassI* cls = COSClassI::igetClass(className, false);
    if (!cls)
        return nullptr;
    auto* property = dynamic_cast<COSGenericPropI*>(cosiToProp(cls->getProperty(propertyName)));
    return property ? property->getStaticValueAddress() : nullptr;
}

} // namespace tesk
