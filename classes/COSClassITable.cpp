// The table of loaded classes: entering, finding, creating, building and removing classes.
#include <new>
#include <typeinfo>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/COSInterfaceLayouts.h"
#include "classes/ClassTypes.h"
#include "foundation/Assert.h"
#include "foundation/COSPackageI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

constexpr std::uint32_t kGlobalClassBucketCount = 101;

/// The package part of a dotted class name, or the empty name ID.
COSNameID packagePartOf(const COSNameID& name)
{
    return COSPackageI::getPackageID(name.getText());
}

} // namespace

GlobalClassTable& getGlobalClassTable()
{
    static GlobalClassTable* table = [] {
        void* memory = utCalloc(1, sizeof(GlobalClassTable));
        if (!memory)
            throw COSOutOfMemoryException();
        OnFailure giveBack([memory] { utFree(memory); });
        return ::new (memory) GlobalClassTable(kGlobalClassBucketCount);
    }();
    return *table;
}

void COSClassI::addClass(const COSNameID& name, COSInterface* metaObject)
{
    if (!metaObject)
        return;
    const ResolutionChange change;
    GlobalClassTable& table = getGlobalClassTable();
    if (table.get(name))
        invalidateAllInstancePlans();
    else
        noteClassArrived();
    metaObject->getReference();
    COSInterface* replaced = nullptr;
    try {
        replaced = table.put(name, metaObject);
    } catch (...) {
        metaObject->releaseReference();
        throw;
    }
    if (!replaced)
        return;
    // The table held one reference on what it replaced. Giving it back may end
    // the old class, whose removal leaves the new entry alone; a class whose
    // instances live on keeps it, since they point to the class, and gives it
    // back when the last of them goes.
    COSClassI* old = cosiToClass(replaced);
    if (replaced == metaObject || !old || old->getInstanceCount() == 0)
        replaced->releaseReference();
    else
        old->keepsReplacedEntry_ = true;
}

void COSClassI::removeClass(const COSNameID& name)
{
    COSInterfacePtr metaObject = igetClassInterface(name, false);
    COSClassI* cls = cosiToClass(metaObject);
    if (!cls)
        return;
    // Instances (of the class or of a subclass) point to the class object,
    // which the removal frees; those the class holds itself (its enumeration
    // members, defaults and static values) go with it.
    if (cls->getInstanceCount() > 0 && cls->getInstanceCount() > cls->numInstancesUsedByThisClass())
        return;
    const bool wasInitialized = cls->initialized_;
    // The name may be the class's own, which goes with the class.
    const COSNameID classID = name;
    cls->removed_ = true;
    // The class object is freed while its meta object is destroyed, so the
    // meta object is destroyed on behalf of a copy of the class's client.
    COSClient client = cls->client_;
    metaObject->destroy(&client);
    // A built class leaves the object systems through its own registration.
    if (wasInitialized)
        return;
    if (Mobject_system* os = mdGetObjectSystem())
        os->eraseOpaqueClass(classID.getText());
}

void COSClassI::removeClass()
{
    const ResolutionChange change;
    // Another class entered under this name later owns the entry now.
    if (auto* package = dynamic_cast<COSPackageI*>(package_)) {
        package->removeClassEntry(classID_, metaObject_);
        return;
    }
    GlobalClassTable& table = getGlobalClassTable();
    COSInterface* stored = table.get(classID_);
    if (!stored || stored != metaObject_)
        return;
    table.remove(classID_);
    invalidateAllInstancePlans();
    stored->releaseReference();
}

COSInterfacePtr COSClassI::igetClassInterface(const COSNameID& name, bool load)
{
    const char* text = name.getText();
    if (!text || !*text)
        return nullptr;

    GlobalClassTable& table = getGlobalClassTable();
    // Most lookups name a class entered without a package: found without reading the name.
    if (COSInterface* entered = table.getMarked(name))
        return entered;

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
    const char* text = name.getText();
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
    // The library's own objects are walked over their raw links: every property access and
    // every resolution asks, and counting the objects it only looks at cost more than the walk.
    if (from(member->getClass())) {
        COSInterfaceI* list = static_cast<COSInterfaceI*>(member)->getUpLink();
        COSInterfaceI* owner = list ? list->getUpLink() : nullptr;
        return owner ? cosiToClass(owner) : nullptr;
    }
    COSInterfacePtr list = member->getUp();
    if (!list)
        return nullptr;
    COSInterfacePtr owner = list->getUp();
    return owner ? cosiToClass(owner) : nullptr;
}

COSClassI* COSClassI::rememberedClassOf(COSInterface* object)
{
    // Type identities compared by address: a miss only takes the lookup.
    if (!object || &typeid(*object) != &typeid(COSInterfaceDynamicData))
        return nullptr;
    return static_cast<COSInterfaceDynamicData*>(object)->rememberedClass();
}

void COSClassI::rememberClassOf(COSInterface* object, COSClassI* described)
{
    if (described && object && &typeid(*object) == &typeid(COSInterfaceDynamicData))
        static_cast<COSInterfaceDynamicData*>(object)->rememberClass(described);
}

COSInterfacePtr COSClassI::createClass(COSClassInfo* definition, COSPackageI* package)
{
    if (!definition)
        return nullptr;
    COSInterfacePtr metaObject;
    COSInterfaceDynamicData* meta = nullptr;
    {
        // The caller cannot tell how far creation got, so the definition is
        // the class system's in every case.
        OnFailure dispose([definition] {
            if (definition->isDestructible())
                delete definition;
        });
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
    }
    meta->setAllocated(true);
    meta->activate();
    return metaObject;
}

void COSClassI::addClassTypes()
{
    if (classID_ == getSchemaTypeClassID())
        return;
    // Copies: the types' meta objects build their class, which may build this one, and a build
    // that fails ends the class.
    const COSNameID classID = classID_;
    const COSInterfacePtr metaObject(metaObject_);
    try {
        teskAddClassType(classID.getText());
    } catch (...) {
        // The class was entered just before. Left without its types it would pass for whole,
        // and nothing would make them later: it goes, and the next lookup starts afresh.
        try {
            if (igetClassInterface(classID, false) == metaObject)
                removeClass(classID);
        } catch (...) {
            // The error to report is the first one.
        }
        throw;
    }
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

void COSClassI::getClassAndPropertyIDs(const char* text, COSNameID& classID, COSNameID& propertyID)
{
    // The same split as a package and its type: before and after the last dot.
    COSPackageI::getPackageAndTypeIDs(text, classID, propertyID);
}

/// A walk over the table of loaded classes, buckets in ascending order and
/// each chain from its head. The walk's order is taken when it starts, by
/// key, so that an entry removed on the way cannot leave it on freed chain
/// nodes; each class is looked up again when it is reached.
class GlobalClassEnum : public EnumerationUtil<COSInterface*> {
public:
    explicit GlobalClassEnum(const GlobalClassTable& table)
        : table_(table)
    {
        translateOutOfMemory([&] {
            keys_.reserve(table.getCount());
            table.forEach([this](const COSNameID& key, COSInterface* const&) { keys_.push_back(key); });
        });
        TESK_ASSERT(keys_.size() == table.getCount(), "the table's count is the number of its entries");
    }

    bool hasMoreElements() const override { return next_ < keys_.size(); }
    /// The class under the entry's key now; null when it has gone.
    COSInterface* nextElement() override
    {
        if (next_ >= keys_.size())
            return nullptr;
        return table_.get(keys_[next_++]);
    }

protected:
    /// The class of the next key still in the table; null past the end.
    COSInterface* nextPresent()
    {
        while (next_ < keys_.size()) {
            if (COSInterface* found = table_.get(keys_[next_++]))
                return found;
        }
        return nullptr;
    }

private:
    const GlobalClassTable& table_;
    std::vector<COSNameID> keys_;
    std::size_t next_ = 0;
};

/// The same walk, one step ahead: it holds the class it hands out next, so a
/// class removed after it was reached stays alive until it has been handed
/// out. Entries removed before they are reached are passed over.
class ClassListEnum : public GlobalClassEnum {
public:
    explicit ClassListEnum(const GlobalClassTable& table)
        : GlobalClassEnum(table)
        , held_(nextPresent())
    {
    }

    bool hasMoreElements() const override { return static_cast<bool>(held_); }
    COSInterface* nextElement() override
    {
        COSInterfacePtr handedOut = std::move(held_);
        held_ = nextPresent();
        // The caller's iterator counts the object before this reference goes.
        returned_ = std::move(handedOut);
        return returned_;
    }

private:
    COSInterfacePtr held_;
    COSInterfacePtr returned_;
};

COSIterator COSClassI::igetAllClasses()
{
    return COSIterator(new GlobalClassEnum(getGlobalClassTable()));
}

COSIterator COSClassI::igetClasses()
{
    return COSIterator(new ClassListEnum(getGlobalClassTable()));
}

} // namespace tesk
