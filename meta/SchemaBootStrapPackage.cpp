#include "meta/SchemaBootStrapPackage.h"

#include <memory>

#include <tesk/COSClassInfo.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "classes/COSInterfaceLayouts.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/SchemaClass.h"
#include "meta/SchemaListClasses.h"
#include "meta/SchemaMemberClasses.h"
#include "meta/SchemaPackage.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

/// A class of the meta package for a fresh definition. The class object
/// owns the definition once it is made; until then the definition is ours.
template <class Definition>
COSClassI* newMetaClass(COSInterface* metaObject, COSPackageI* package)
{
    auto definition = std::make_unique<Definition>();
    auto* cls = new COSClassI(metaObject, definition.get(), package);
    definition.release();
    return cls;
}

/// Keeps a reference on an object made here until the bootstrap ends.
COSInterfaceI* holdObject(std::vector<COSInterfacePtr>& held, COSInterfaceI* object)
{
    translateOutOfMemory([&] { held.emplace_back(object); });
    return object;
}

/// The objects of a build that failed part way, kept for good.
struct AbandonedBootstrap {
    std::vector<COSInterfacePtr> held;
    AbandonedBootstrap* next = nullptr;
};

AbandonedBootstrap* gAbandoned = nullptr;

} // namespace

/// Makes a meta-class after meta.class: its meta object (an instance of
/// meta.class), the class, and its entry in the package.
struct SchemaBootStrapPackage::MetaClassMaker {
    SchemaBootStrapPackage* package;
    COSClassI* classClass;
    const COSClient* classListClient;
    std::vector<COSInterfacePtr>& held;

    template <class Definition>
    COSClassI* add()
    {
        COSInterfaceI* meta = holdObject(held, newInterface(classClass));
        COSClassI* cls = newMetaClass<Definition>(meta, package);
        package->addBootstrapClass(classListClient, meta);
        return cls;
    }
};

SchemaBootStrapPackage::SchemaBootStrapPackage(COSPackageInfo* info)
    : COSPackageI(nullptr, info, nullptr)
{
    // Made before anything else, so that a failed build can keep what it made without
    // asking for memory.
    auto spare = translateOutOfMemory([] { return std::make_unique<AbandonedBootstrap>(); });
    // Every object made here is held until the package is in the registry;
    // from then on the tree under the package's meta object keeps them.
    std::vector<COSInterfacePtr> held;
    try {
        build(held);
    } catch (...) {
        // What was made is left as it is: the meta objects' classes are
        // each other's instances, so no order of destruction frees a class
        // after the last object that points at it. The objects keep their
        // references in the list of abandoned builds, which stays reachable
        // for the rest of the process, and the package's meta object forgets
        // the package, which dies with this exception.
        spare->held.swap(held);
        spare->next = gAbandoned;
        gAbandoned = spare.release();
        if (metaObject_)
            metaObject_->setData(getSchemaPackageClassID(), nullptr);
        throw;
    }
}

SchemaBootStrapPackage::~SchemaBootStrapPackage() = default;

COSInterfaceI* SchemaBootStrapPackage::newInterface(COSClassI* cls)
{
    auto* object = new COSInterfaceSingleData<COSInterfaceIT>(cls);
    object->setAllocated(true);
    object->activate();
    cls->incrInstanceCount();
    return object;
}

void SchemaBootStrapPackage::addBootstrapClass(const COSClient* client, COSInterfaceI* metaObject)
{
    COSInterfacePtr hold(metaObject);
    classList_->addChild(client, hold);
    auto* cls = static_cast<COSClassI*>(metaObject->getData(getSchemaClassClassID()));
    // The table holds a reference of its own, as for every class a package
    // adds, so that removing the entry gives back what it took.
    metaObject->getReference();
    COSClassI::noteClassArrived();
    classTable_.put(cls->getClassID(), metaObject);
}

void SchemaBootStrapPackage::build(std::vector<COSInterfacePtr>& held)
{
    auto hold = [&held](COSInterfaceI* object) { return holdObject(held, object); };
    translateOutOfMemory([&] { held.reserve(32); });

    // meta.class first: its meta object, made by the class itself, is its
    // own instance, and every other meta object is an instance of it.
    COSClassI* classClass = newMetaClass<SchemaClass>(nullptr, this);
    COSInterface* classMeta = classClass->getMetaObject();
    held.emplace_back(classMeta);
    classMeta->setData(getSchemaClassClassID(), classClass);

    // The package's own meta object and its class list are instances of
    // meta.package and meta.ClassList, so those two come next.
    COSInterfaceI* packageClassMeta = hold(newInterface(classClass));
    COSClassI* packageClass = newMetaClass<SchemaPackage>(packageClassMeta, this);
    COSInterfaceI* classListClassMeta = hold(newInterface(classClass));
    COSClassI* classListClass = newMetaClass<SchemaClassList>(classListClassMeta, this);

    classList_ = hold(newInterface(classListClass));
    COSInterfaceI* packageMeta = hold(newInterface(packageClass));
    metaObject_ = packageMeta;
    packageMeta->setData(getSchemaPackageClassID(), static_cast<COSPackageI*>(this));
    packageMeta->addChild(packageClass->getClient(), COSInterfacePtr(classList_));

    const COSClient* classListClient = classListClass->getClient();
    addBootstrapClass(classListClient, static_cast<COSInterfaceI*>(classMeta));
    addBootstrapClass(classListClient, classListClassMeta);
    addBootstrapClass(classListClient, packageClassMeta);

    // A list object of the package hangs under the package's meta object.
    auto addListObject = [&](COSClassI* listClass) -> COSInterface* {
        COSInterfaceI* list = hold(newInterface(listClass));
        packageMeta->addChild(packageClass->getClient(), COSInterfacePtr(list));
        return list;
    };
    MetaClassMaker make { this, classClass, classListClient, held };

    // meta.MetaData before the member meta-classes, which name it as their superclass.
    make.add<SchemaMetaDataClass>();
    packageList_ = addListObject(make.add<SchemaPackageList>());
    functionList_ = addListObject(make.add<SchemaFunctionList>());
    typeList_ = addListObject(make.add<SchemaTypeList>());
    make.add<SchemaMethodList>();
    make.add<SchemaPropertyList>();
    make.add<SchemaEventList>();
    make.add<SchemaEnumerationList>();
    COSClassI* propertyClass = make.add<SchemaProperty>();
    COSClassI* methodClass = make.add<SchemaMethod>();
    COSClassI* eventClass = make.add<SchemaEvent>();
    make.add<SchemaEnumeration>();
    make.add<SchemaType>();
    make.add<SchemaDynamicProperty>();

    // The list objects exist: the package's init must not make them again.
    initialized_ = true;
    // The registry takes hold of the package's meta object before the
    // references held here go.
    iaddPackage(this);

    // Members are added to these four while their own descriptions run, so
    // they must make instances and have member lists before any of them is
    // built, and must not be built by the ordinary init meanwhile.
    for (COSClassI* cls : { propertyClass, methodClass, eventClass, classClass })
        cls->initBootstrapPart1();
}

} // namespace tesk
