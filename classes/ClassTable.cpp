// The table of loaded classes: entering, finding, creating, building and removing classes.
#include <new>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/COSInterfaceLayouts.h"
#include "classes/ClassTypes.h"
#include "foundation/COSPackageI.h"
#include "meta/SchemaClassIDs.h"

namespace tesk {

namespace {

constexpr std::uint32_t kGlobalClassBucketCount = 101;

/// The package part of a dotted class name, or the empty name ID.
COSNameID packagePartOf(const COSNameID& name)
{
    return COSPackageI::getPackageID(name.getText());
}

}  // namespace

GlobalClassTable& getGlobalClassTable()
{
    static GlobalClassTable* table = [] {
        void* memory = utCalloc(1, sizeof(GlobalClassTable));
        if (!memory)
            throw COSOutOfMemoryException();
        try {
            return ::new (memory) GlobalClassTable(kGlobalClassBucketCount, nullptr);
        } catch (...) {
            utFree(memory);
            throw;
        }
    }();
    return *table;
}

void COSClassI::addClass(const COSNameID& name, COSInterface* metaObject)
{
    if (!metaObject)
        return;
    GlobalClassTable& table = getGlobalClassTable();
    metaObject->getReference();
    try {
        // A meta object that is replaced keeps the reference the table took:
        // its class may still have instances that point to it.
        table.put(name, metaObject);
    } catch (...) {
        metaObject->releaseReference();
        throw;
    }
}

void COSClassI::removeClass(const COSNameID& name)
{
    COSInterfacePtr metaObject = igetClassInterface(name, false);
    COSClassI* cls = cosiToClass(metaObject);
    if (!cls)
        return;
    cls->removed_ = true;
    // The class object is freed while its meta object is destroyed, so the
    // meta object is destroyed on behalf of a copy of the class's client.
    COSClient client = cls->client_;
    metaObject->destroy(&client);
    // An uninitialised class was never registered as a class type with an
    // object system; object systems keep no class types yet, so there is
    // nothing to erase there either.
}

void COSClassI::removeClass()
{
    if (auto* package = dynamic_cast<COSPackageI*>(package_)) {
        package->removeClassEntry(classID_);
        return;
    }
    GlobalClassTable& table = getGlobalClassTable();
    // Another class entered under this name later owns the entry now.
    COSInterface* stored = table.get(classID_);
    if (!stored || stored != metaObject_)
        return;
    table.remove(classID_);
    stored->releaseReference();
}

COSInterfacePtr COSClassI::igetClassInterface(const COSNameID& name, bool load)
{
    char const* text = name.getText();
    if (!text || !*text)
        return nullptr;

    COSInterfacePtr found;
    COSNameID packageID = packagePartOf(name);
    if (!packageID.isEmpty()) {
        COSPackageI* package = COSPackageI::igetPackage(packageID);
        if ((!package || !package->isDispatcherLoaded()) && Mdispatcher::pDMain) {
            mdLoadModuleForPackageOrClass(text);
            package = COSPackageI::igetPackage(packageID);
            if (!package) {
                mdLoadModuleForPackageOrClass(packageID.getText());
                package = COSPackageI::igetPackage(packageID);
                if (package)
                    package->setDispatcherLoaded();
            }
        }
        if (package)
            found = package->getRelativeClass(name);
    } else {
        GlobalClassTable& table = getGlobalClassTable();
        found = table.get(name);
        if (!found && Mdispatcher::pDMain) {
            mdLoadModuleForPackageOrClass(text);
            found = table.get(name);
        }
    }
    if (found || !load)
        return found;
    return searchForMClass(text);
}

COSClassI* COSClassI::igetClass(const COSNameID& name, bool load)
{
    return cosiToClass(igetClassInterface(name, load));
}

bool COSClassI::isClassCreated(const COSNameID& name)
{
    char const* text = name.getText();
    if (!text || !*text)
        return false;
    COSNameID packageID = packagePartOf(name);
    if (packageID.isEmpty())
        return getGlobalClassTable().get(name) != nullptr;
    COSPackageI* package = cosiToPackage(COSPackageI::igetPackageInterface(packageID, false));
    return package && package->igetRelativeClass(name, false);
}

COSClassI* COSClassI::igetClassOfMember(COSInterface* member)
{
    if (!member)
        return nullptr;
    COSInterfacePtr list = member->getUp();
    if (!list)
        return nullptr;
    COSInterfacePtr owner = list->getUp();
    return owner ? cosiToClass(owner) : nullptr;
}

COSInterfacePtr COSClassI::searchForMClass(char const*)
{
    // Classes defined in class files are found through the search path,
    // which no class-file road reads yet: there is nothing to find.
    return nullptr;
}

COSInterfacePtr COSClassI::createClass(COSClassInfo* definition, COSPackageI* package)
{
    if (!definition)
        return nullptr;
    COSInterfacePtr metaObject;
    COSInterfaceDynamicData* meta = nullptr;
    try {
        COSNameID classID = fullClassName(package, definition->getName());
        COSInterfacePtr type = COSTypeRepository::getType(classID);
        if (type && !isClassDataType(cosiToType(type)))
            throwError<AttemptToShadowBuiltinClassMsgException>(classID.getText());

        COSNameID metaClassID = getSchemaClassClassID();
        COSClassI* metaClass = igetClass(metaClassID, false);
        if (!metaClass)
            throwError<InvalidClassMsgException>(metaClassID.getText());

        meta = new COSInterfaceDynamicData(metaClass, 1);
        metaObject = meta;
        metaClass->allocateInstance(metaObject);
        // The meta object owns the class from here, and the class its
        // definition: the meta object's destruction ends both.
        new COSClassI(meta, definition, package);
    } catch (...) {
        // The caller cannot tell how far creation got, so the definition is
        // the class system's in every case.
        if (definition->isDestructible())
            delete definition;
        throw;
    }
    meta->setAllocated(true);
    meta->activate();
    return metaObject;
}

void COSClassI::addClassTypes()
{
    if (classID_ == getSchemaTypeClassID())
        return;
    teskAddClassType(classID_.getText());
}

COSClass* COSClassI::checkClass(bool throwOnError)
{
    if (throwOnError) {
        try {
            init();
        } catch (const std::exception&) {
            removeAfterFailedBuild();
            throw;
        }
        return this;
    }
    vq::TemporaryScope temporaries;
    try {
        init();
    } catch (const std::exception&) {
        removeAfterFailedBuild();
        return nullptr;
    }
    temporaries.leave();
    return this;
}

void COSClassI::removeAfterFailedBuild()
{
    // The destructor builds a class that was never built; it takes the class
    // out itself, and removing it by name here would free it a second time.
    if (beingDestroyed_)
        return;
    // A class never entered, or since replaced under its name, leaves the
    // class of that name alone.
    if (igetClassInterface(classID_, false) != metaObject_)
        return;
    removeClass(classID_);
}

void COSClass::addGlobalClass(COSClassInfo* info)
{
    COSInterfacePtr metaObject = COSClassI::createClass(info, nullptr);
    COSClassI* cls = cosiToClass(metaObject);
    if (!cls)
        return;
    COSClassI::addClass(cls->getClassID(), metaObject);
    cls->addClassTypes();
}

}  // namespace tesk
