// TypedEnumStringTypeI: forwarding to the element type, the name table and
// the two conversions.
#include "types/TypedEnumStringTypeI.h"

#include <string>

#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "foundation/OutOfMemory.h"

namespace tesk {

namespace {

constexpr std::uint32_t kNameTableBuckets = 51;

} // namespace

TypedEnumStringTypeI::TypedEnumStringTypeI(
    COSDataTypePtr elementType, const char* name, const char* description)
    : elementType_(std::move(elementType))
    , name_(name)
    , description_(description)
    , nameTable_(kNameTableBuckets, COSValue())
    , element_(COSDataTypePtrHelper().getObject(elementType_))
{
}

TypedEnumStringTypeI::~TypedEnumStringTypeI()
{
    for (COSValue value : values_)
        element_->destroy(value);
}

const char* TypedEnumStringTypeI::getDeclarationName() const
{
    return element_->getDeclarationName();
}

const char* TypedEnumStringTypeI::getName() const
{
    return name_.getText();
}

const char* TypedEnumStringTypeI::getDescription() const
{
    return description_.getText();
}

bool TypedEnumStringTypeI::isPossibleValuesFinite() const
{
    return true;
}

Enumeration<COSValue> TypedEnumStringTypeI::getPossibleValues() const
{
    return Enumeration<COSValue>(new VectorEnum<COSValue>(values_));
}

COSStorageType TypedEnumStringTypeI::getStorageType() const
{
    return element_->getStorageType();
}

const char* TypedEnumStringTypeI::getCategoryName() const
{
    return "Fundamental";
}

int TypedEnumStringTypeI::getSizeInBits() const
{
    return element_->getSizeInBits();
}

bool TypedEnumStringTypeI::isEqual(COSValue a, COSValue b) const
{
    return element_->isEqual(a, b);
}

int TypedEnumStringTypeI::compare(COSValue a, COSValue b) const
{
    return element_->compare(a, b);
}

std::size_t TypedEnumStringTypeI::getValueSizeInBytes(COSValue value) const
{
    return element_->getValueSizeInBytes(value);
}

COSValue TypedEnumStringTypeI::copy(COSValue value) const
{
    return element_->copy(value);
}

COSValue TypedEnumStringTypeI::copyInternal(COSValue value) const
{
    return element_->copyInternal(value);
}

void TypedEnumStringTypeI::destroy(COSValue value) const
{
    element_->destroy(value);
}

void TypedEnumStringTypeI::destroyInternal(COSValue value) const
{
    element_->destroyInternal(value);
}

int TypedEnumStringTypeI::getQafFormat()
{
    return 2;
}

void TypedEnumStringTypeI::addElement(COSValue value, const char* name)
{
    const COSString key(name);
    translateOutOfMemory([&] {
        // Room first, so that a failure leaves the two lists parallel.
        values_.reserve(values_.size() + 1);
        names_.reserve(names_.size() + 1);
    });
    nameTable_.put(key, value);
    values_.push_back(value);
    names_.push_back(key);
}

int TypedEnumStringTypeI::getEnumLength() const
{
    return static_cast<int>(values_.size());
}

const char* TypedEnumStringTypeI::getEnumString(COSValue value) const
{
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (element_->isEqual(values_[i], value))
            return names_[i].getText();
    }
    return nullptr;
}

const TypedEnumStringTypeI::NameTable::Bucket* TypedEnumStringTypeI::findName(const char* name) const
{
    const std::uint32_t bucket = static_cast<std::uint32_t>(hashKey(name) % nameTable_.getBucketCount());
    for (const NameTable::Bucket* node = nameTable_.getBuckets()[bucket]; node; node = node->next) {
        if (keysEqual(node->key.getText(), name))
            return node;
    }
    return nullptr;
}

COSValue TypedEnumStringTypeI::getEnumValue(const char* name) const
{
    const NameTable::Bucket* node = findName(name);
    return node ? node->value : nameTable_.getDefaultValue();
}

bool TypedEnumStringTypeI::isValidEnumName(const char* name) const
{
    return findName(name) != nullptr;
}

bool TypedEnumStringTypeI::isEnumNameAmbiguous(const char*) const
{
    return false;
}

int TypedEnumStringTypeI::getEnumVisibility(const char*) const
{
    return 0;
}

void TypedEnumStringTypeI::setGrandfatheredWarningFlag(const char*) { }

const char* TypedEnumStringTypeI::getEnumGrandfatheredMessage(const char*) const
{
    return nullptr;
}

COSValue TypedEnumStringTypeMC::to(COSValue value) const
{
    // A value outside the list has no name: it reads as the empty text.
    const char* name = type_->getEnumString(value);
    return COSValue(vqCreateString(name ? name : ""));
}

COSValue TypedEnumStringTypeMC::from(COSValue value) const
{
    const auto* array = pointerValue<const vqArray_tag*>(value);
    if (!array)
        throwError<InvalidEnumValueMsgException>("''");
    if (array->classID() != vqCharClass)
        throwError<RequireStringMsgException>();
    const std::string name = translateOutOfMemory([array] { return vqArrayToStdString(array); });
    if (!type_->isValidEnumName(name.c_str()))
        throwError<InvalidEnumValueMsgException>(name);
    return type_->getEnumValue(name.c_str());
}

COSValue TypedEnumStringTypeSC::to(COSValue value) const
{
    return COSValue(type_->getEnumString(value));
}

COSValue TypedEnumStringTypeSC::from(COSValue value) const
{
    const char* name = pointerValue<const char*>(value);
    if (!type_->isValidEnumName(name))
        throwError<InvalidEnumValueMsgException>(name ? name : "");
    return type_->getEnumValue(name);
}

} // namespace tesk
