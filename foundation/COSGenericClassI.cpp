#include "foundation/COSGenericClassI.h"

#include <cstring>
#include <optional>

#include <fl/except.h>

#include <tesk/COSClass.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMsgException.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericEnumI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/COSPackageI.h"
#include "foundation/FirstError.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

COSGenericClass* COSGenericClass::createNewGenericClass(COSString name, Initializer initializer)
{
    // Registered only once complete, so that the class object sees the
    // description's full type; a description that fails to construct is
    // freed by the new-expression.
    auto* description = new COSGenericClassI(std::move(name), initializer);
    COSGenericClassI::registerClass(description);
    return description;
}

COSGenericClassI::COSGenericClassI(COSString name, Initializer initializer)
    : texts_(std::move(name))
    , initializer_(initializer)
    , propertyMetaClassName_(getSchemaPropertyClassID())
{
}

COSGenericClassI::~COSGenericClassI()
{
    vqDestroyArray(loadFunction_);
}

void COSGenericClassI::registerClass(COSGenericClassI* description)
{
    if (!description)
        return;
    COSPackageI* package = nullptr;
    {
        OnFailure dispose([description] {
            if (description->isDestructible())
                delete description;
        });
        const char* fullName = description->getName();
        // A class needs a name of its own: none at all, or none after the package's dot, would
        // register a nameless class.
        const std::size_t length = fullName ? std::strlen(fullName) : 0;
        if (length == 0 || fullName[length - 1] == '.')
            throwError<ClassNotOnPathMsgException>(fullName ? fullName : "");
        COSNameID packageID = COSPackageI::getPackageID(fullName);
        if (!packageID.isEmpty()) {
            package = COSPackageI::igetPackage(packageID);
            if (!package)
                throwError<ClassNotOnPathMsgException>(fullName);
            COSString simpleName(std::strrchr(fullName, '.') + 1);
            description->texts_.name = std::move(simpleName);
        }
    }
    // From here on the class object (or its failed creation) disposes of the
    // description.
    if (package)
        package->addClass(description);
    else
        COSClass::addGlobalClass(description);
}

void COSGenericClassI::initializeClass(COSClass* cls, const COSClient* client)
{
    if (initializer_)
        initializer_(this, cls, client);
    class_ = cls;
    const COSNameID classID = cls->getClassID();
    // Only this class's own stored properties lie in its block, 8 bytes each
    // in list order; a static property is written through the description
    // alone.
    std::int32_t offset = 0;
    for (COSIterator properties = cls->getProperties(); properties.hasMoreElements();) {
        COSInterfacePtr member = properties.nextElement();
        auto* property = dynamic_cast<COSGenericPropI*>(
            static_cast<COSPropInfo*>(member->getData(propertyMetaClassName_)));
        if (!property)
            continue;
        if (property->isStatic()) {
            property->setMemberSetAccess(kNoAccess);
        } else if (!property->isDependent()) {
            property->setOffset(offset);
            offset += kSlotSize;
        }
        property->setDefiningClass(classID);
    }
    instanceDataSize_ = offset;
    initialized_ = true;
}

void* COSGenericClassI::allocateInstance(COSInterface* /*object*/)
{
    void* block = utCalloc(1, static_cast<std::size_t>(instanceDataSize_));
    if (!block && instanceDataSize_ > 0)
        throw COSOutOfMemoryException();
    return block;
}

void COSGenericClassI::deallocateInstance(COSInterface* object, void* data)
{
    releaseInstanceValues(object);
    utFree(data);
}

void COSGenericClassI::releaseInstanceValues(COSInterface* object)
{
    // Along the plain links: an iterator would allocate, and running out here would keep the
    // block.
    COSInterface* const list = class_ ? static_cast<COSClassI*>(class_)->getPropertyList() : nullptr;
    if (list) {
        for (COSInterfacePtr member = list->getFirstDown(); member; member = member->getRight()) {
            auto* property = static_cast<COSPropInfo*>(member->getData(propertyMetaClassName_));
            if (auto* generic = dynamic_cast<COSGenericPropI*>(property))
                releaseValue(generic, object);
        }
    }
}

void COSGenericClassI::releaseValue(COSGenericPropI* property, COSInterface* object)
{
    // Short of memory for a scope of its own, the value's temporaries go with the caller's.
    std::optional<vq::TemporaryScope> temporaries;
    try {
        temporaries.emplace();
    } catch (const fl::except::IUserException&) {
    }
    try {
        property->destroyValue(COSInterfacePtr(object));
    } catch (const fl::except::IUserException&) {
        // One value that cannot be released keeps no other from going.
    }
}

bool COSGenericClassI::isLegalClass(const LegalClassList& list, bool restricted, const COSNameID& classID)
{
    if (!restricted)
        return true;
    if (list.empty())
        return false;
    COSClassI* other = COSClassI::igetClass(classID, false);
    for (const LegalClass& entry : list) {
        if (entry.exact) {
            if (entry.classID == classID)
                return true;
        } else if (other && other->isDerivedFrom(entry.classID)) {
            return true;
        }
    }
    return false;
}

bool COSGenericClassI::canOtherClassContainThisClass(const COSNameID& classID) const
{
    return isLegalClass(legalContainerClasses_, containerClassesRestricted_, classID);
}

bool COSGenericClassI::canThisClassContainOtherClass(const COSNameID& classID) const
{
    return isLegalClass(legalContainedClasses_, containedClassesRestricted_, classID);
}

void COSGenericClassI::append(LegalClassList& list, const COSNameID& classID, bool exact)
{
    translateOutOfMemory([&] { list.push_back(LegalClass { classID, exact }); });
}

void COSGenericClassI::addLegalContainedClass(COSNameID classID, bool exact)
{
    append(legalContainedClasses_, classID, exact);
}

void COSGenericClassI::addLegalContainerClass(COSNameID classID, bool exact)
{
    append(legalContainerClasses_, classID, exact);
}

void COSGenericClassI::setLoadFunction(vqArray_tag* function)
{
    // Copied before the old one goes, so that storing the stored array again
    // does not copy a destroyed array.
    vqArray_tag* copy = function ? vqCreateSharedCopyNotOnArrayList(function) : nullptr;
    vqDestroyArray(loadFunction_);
    loadFunction_ = copy;
}

template <class Action>
void COSGenericClassI::forEachMemberData(Action action)
{
    if (!class_)
        return;
    for (COSIterator properties = class_->getProperties(); properties.hasMoreElements();) {
        COSInterfacePtr member = properties.nextElement();
        if (auto* property = dynamic_cast<COSGenericPropI*>(cosiToProp(member)))
            action(property);
    }
    for (COSIterator members = class_->getEnumerations(); members.hasMoreElements();) {
        COSInterfacePtr member = members.nextElement();
        if (auto* enumeration = dynamic_cast<COSGenericEnumI*>(cosiToEnum(member)))
            action(enumeration);
    }
}

void COSGenericClassI::destroyPropertyAndEnumData()
{
    preDestroyProperty();
    locked_ = true;
    ScopeExit unlock([this] { locked_ = false; });
    // The post hook pairs with the pre hook whatever a member raises; the
    // member's error is the one the caller sees.
    FirstError steps;
    steps.run([this] { forEachMemberData([](auto* member) { member->destroyData(); }); });
    steps.run([this] { postDestroyProperty(); });
    steps.rethrow();
}

void COSGenericClassI::setPropertiesUninitialized()
{
    forEachMemberData([](auto* member) { member->setUninitialized(); });
}

} // namespace tesk
