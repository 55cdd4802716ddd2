// COSDataTypePtr: from a type's meta object to the type, by name, and to the type's qualified name.
#include <tesk/COSDataTypePtr.h>

#include <cstring>

#include <tesk/COSClass.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSInterface.h>
#include <tesk/COSString.h>
#include <tesk/COSTypeRepository.h>

#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

COSDataType* COSDataTypePtrHelper::getObject(const COSInterfacePtr& p) const
{
    COSInterface* object = p;
    // A destroyed meta object may already have freed its type.
    if (!object || object->isBeingDestroyed())
        return nullptr;
    // An object without a class is read through its one data slot, which
    // ignores the name; the pools' test objects stand for types that way.
    COSClass* cls = object->getClass();
    const COSNameID classID = cls ? cls->getClassID() : COSNameID();
    return static_cast<COSDataType*>(object->getData(classID));
}

COSMethodInfo* COSMethodInfoPtrHelper::getObject(const COSInterfacePtr& p) const
{
    return cosiToMethod(p);
}

COSDataTypePtr::COSDataTypePtr(const char* name)
    : COSDataTypePtr(COSNameID(name))
{
}

COSDataTypePtr::COSDataTypePtr(COSNameID name)
    : COSInterfacePtr(COSTypeRepository::getType(std::move(name)))
{
}

COSNameID COSDataTypePtr::getID() const
{
    COSDataType* type = COSDataTypePtrHelper().getObject(*this);
    if (!type)
        return COSNameID();
    COSInterface* metaObject = *this;
    // A package's type hangs under the package's type list, which hangs
    // under the package's meta object; a global type's list has no parent.
    const COSInterfacePtr list = metaObject->getUp();
    const COSInterfacePtr grandparent = list ? list->getUp() : COSInterfacePtr();
    COSPackageI* package = grandparent ? cosiToPackage(grandparent) : nullptr;
    if (!package)
        return COSNameID(type->getName());

    const COSString packageName = COSDictionary::getString(package->getPackageID());
    const char* prefix = packageName.getText() ? packageName.getText() : "";
    const char* name = type->getName() ? type->getName() : "";
    std::size_t const prefixLength = std::strlen(prefix);
    std::size_t const nameLength = std::strlen(name);
    if (prefixLength == 0 || nameLength == 0)
        return COSNameID(prefixLength == 0 ? name : prefix);

    COSString qualified;
    qualified.allocate(prefixLength + 1 + nameLength);
    char* text = qualified.getBuffer();
    std::memcpy(text, prefix, prefixLength);
    text[prefixLength] = '.';
    std::memcpy(text + prefixLength + 1, name, nameLength + 1);
    return COSNameID(qualified);
}

// The capability probes: a cross-cast from the type behind the pointer.

namespace {

template <typename Capability>
Capability* capabilityOf(const COSDataTypePtr& pointer)
{
    return dynamic_cast<Capability*>(COSDataTypePtrHelper().getObject(pointer));
}

} // namespace

ArrayType::~ArrayType() = default;
RegexpComparison::~RegexpComparison() = default;
CaseInsensitiveComparison::~CaseInsensitiveComparison() = default;
EnumerationType::~EnumerationType() = default;
SubPropertyType::~SubPropertyType() = default;
ByteStreamConversion::~ByteStreamConversion() = default;

ArrayType* ArrayType::get(const COSDataTypePtr& type)
{
    return capabilityOf<ArrayType>(type);
}

RegexpComparison* RegexpComparison::get(const COSDataTypePtr& type)
{
    return capabilityOf<RegexpComparison>(type);
}

CaseInsensitiveComparison* CaseInsensitiveComparison::get(const COSDataTypePtr& type)
{
    return capabilityOf<CaseInsensitiveComparison>(type);
}

EnumerationType* EnumerationType::get(const COSDataTypePtr& type)
{
    return capabilityOf<EnumerationType>(type);
}

SubPropertyType* SubPropertyType::get(const COSDataTypePtr& type)
{
    return capabilityOf<SubPropertyType>(type);
}

ByteStreamConversion* ByteStreamConversion::get(const COSDataTypePtr& type)
{
    return capabilityOf<ByteStreamConversion>(type);
}

} // namespace tesk
