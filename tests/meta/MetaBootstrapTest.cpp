// The meta package as start-up leaves it: the seventeen meta-classes, their
// meta objects, the package's own objects, the way from a meta object to what
// it describes, and the handle class.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPackage.h>

#include "builtin/HandleCI.h"
#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/SchemaBootStrapPackage.h"
#include "objects/COSInterfaceI.h"
#include "tests/support/GlobalRegistrations.h"
#include "tests/support/NewProcess.h"

namespace {

using namespace tesk;

// The class list of the meta package, in the order the bootstrap enters it.
const char* const kBootstrapOrder[] = {
    "meta.class",
    "meta.ClassList",
    "meta.package",
    "meta.MetaData",
    "meta.PackageList",
    "meta.FunctionList",
    "meta.TypeList",
    "meta.MethodList",
    "meta.PropertyList",
    "meta.EventList",
    "meta.EnumeratedValueList",
    "meta.property",
    "meta.method",
    "meta.event",
    "meta.EnumeratedValue",
    "meta.type",
    "meta.DynamicProperty",
};

std::string classNameOf(COSInterface* object)
{
    COSClass* cls = object ? object->getClass() : nullptr;
    if (!cls)
        return "<none>";
    COSNameID id = cls->getClassID();
    return id.getText() ? id.getText() : "";
}

// The classes of the object's children, left to right.
std::vector<std::string> childClasses(COSInterface* parent)
{
    std::vector<std::string> names;
    for (COSInterfacePtr child = parent->getFirstDown(); child; child = child->getRight())
        names.push_back(classNameOf(child));
    return names;
}

COSPackageI* metaPackage()
{
    return COSPackageI::igetPackage(COSNameID("meta"));
}

class MetaBootstrapTest : public testsupport::RegistryTest { };

TEST_F(MetaBootstrapTest, MetaClassIsItsOwnMetaObjectsClass)
{
    COSClassI* classClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    ASSERT_NE(classClass, nullptr);
    EXPECT_STREQ(classClass->getClassID().getText(), "meta.class");
    COSInterface* meta = classClass->getMetaObject();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->getClass(), classClass);
    EXPECT_EQ(cosiToClass(meta), classClass);
}

TEST_F(MetaBootstrapTest, EveryMetaClassResolvesAndIsDescribedByAMetaClassObject)
{
    COSClassI* classClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    for (const char* name : kBootstrapOrder) {
        SCOPED_TRACE(name);
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(cls->getClassID().getText(), name);
        EXPECT_EQ(cls->getPackage(), metaPackage());
        EXPECT_EQ(cls->getMetaObject()->getClass(), classClass);
        EXPECT_EQ(cosiToClass(cls->getMetaObject()), cls);
    }
    // The sixteen names the context keeps are among them.
    for (int slot = 0; slot < kSchemaClassSlotCount; ++slot) {
        COSNameID id = COSContextI::igetThreadContext()->getSchemaClassID(SchemaClassSlot(slot));
        EXPECT_NE(COSClassI::igetClass(id, false), nullptr) << id.getText();
    }
}

// The eight list classes share one definition: each must still answer its own
// name and description, and every one the same attributes.
TEST_F(MetaBootstrapTest, ListClassesKeepTheirOwnTextsAndTheSameAttributes)
{
    const struct {
        const char* classID;
        const char* description;
    } lists[] = {
        { "meta.ClassList", "Describes a DOVRIK class list" },
        { "meta.PackageList", "Describes a DOVRIK package list" },
        { "meta.FunctionList", "Describes a DOVRIK function list" },
        { "meta.TypeList", "Describes a DOVRIK type list" },
        { "meta.PropertyList", "Describes a DOVRIK property list" },
        { "meta.MethodList", "Describes a DOVRIK method list" },
        { "meta.EventList", "Describes a DOVRIK event list" },
        { "meta.EnumeratedValueList", "Describes a list of enumerated values" },
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.classID);
        COSClassI* cls = COSClassI::igetClass(COSNameID(list.classID), false);
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(cls->getName(), list.classID + std::strlen("meta."));
        EXPECT_STREQ(cls->getDescription(), list.description);
        COSClassInfo* definition = cls->getInfo();
        EXPECT_TRUE(definition->isHandleClass());
        EXPECT_TRUE(definition->isHidden());
        EXPECT_TRUE(definition->isAbstract());
        EXPECT_TRUE(definition->isSealed());
        EXPECT_EQ(definition->getConnectAccess(), kPrivateAccess);
        EXPECT_EQ(definition->getConnectivity(), kTreeConnectivity);
        EXPECT_FALSE(definition->isOkToDestroy(nullptr, nullptr));
    }
}

TEST_F(MetaBootstrapTest, UnknownClassIsNotCreatedAndNobodyIsAsked)
{
    mdsim::DispatcherScope dispatcher;
    int requests = 0;
    mdsim::setLoadModuleHook([&requests](const char*) { ++requests; });
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("nope")));
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("meta.nope")));
    EXPECT_TRUE(COSClassI::isClassCreated(getSchemaTypeClassID()));
    EXPECT_EQ(requests, 0);
    mdsim::setLoadModuleHook({});
}

TEST_F(MetaBootstrapTest, PackageObjectsAreInTheirOrder)
{
    COSPackageI* package = metaPackage();
    ASSERT_NE(package, nullptr);
    EXPECT_STREQ(package->getPackageID().getText(), "meta");
    EXPECT_STREQ(
        package->getDescription(), "The package containing classes used to represent meta components.");
    EXPECT_EQ(package->getParentPackage(), nullptr);

    COSInterface* meta = package->getMetaObject();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(classNameOf(meta), "meta.package");
    EXPECT_EQ(cosiToPackage(meta), package);
    const std::vector<std::string> lists
        = { "meta.ClassList", "meta.PackageList", "meta.FunctionList", "meta.TypeList" };
    EXPECT_EQ(childClasses(meta), lists);
    COSInterfacePtr first = meta->getFirstDown();
    EXPECT_EQ(first, package->getClassList());

    // Its init was done by hand: asking for members builds no more lists.
    package->init();
    EXPECT_FALSE(package->getPackages().hasMoreElements());
    EXPECT_EQ(childClasses(meta), lists);

    std::vector<std::string> classes;
    for (COSIterator it = package->getClasses(); it.hasMoreElements();) {
        COSInterfacePtr classMeta = it.nextElement();
        classes.push_back(cosiToClass(classMeta)->getClassID().getText());
    }
    EXPECT_EQ(classes, std::vector<std::string>(std::begin(kBootstrapOrder), std::end(kBootstrapOrder)));
}

TEST_F(MetaBootstrapTest, RegistryHoldsTheMetaPackageForGood)
{
    COSPackageI* package = metaPackage();
    ASSERT_NE(package, nullptr);
    COSInterfacePtr held = getTopLevelPackageTable().get(COSNameID("meta"));
    EXPECT_EQ(held, package->getMetaObject());
    EXPECT_EQ(COSPackage::getPackage(COSNameID("meta")), package);
    // The definition keeps the base answer: the package is locked.
    EXPECT_TRUE(package->isLocked());
    COSClassI* packageClass = COSClassI::igetClass(getSchemaPackageClassID(), false);
    EXPECT_FALSE(packageClass->isOkToDestroy(COSGetSystemClient(), package->getMetaObject()));
}

TEST_F(MetaBootstrapTest, MetaObjectsCountAsInstancesOfTheirClass)
{
    COSClassI* classClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    COSClassI* classList = COSClassI::igetClass(getSchemaClassListClassID(), false);
    // Seventeen meta-class meta objects at least (classes registered since add theirs).
    EXPECT_GE(classClass->getInstanceCount(), 17u);
    // The meta package's class list, and nothing has made another package yet.
    EXPECT_GE(classList->getInstanceCount(), 1u);
}

// The four classes whose members the second start-up phase adds are ready
// for instances and have their member lists; the others wait for first use.
// Seen in a process of its own: the tests before this one may have used them.
TEST_F(MetaBootstrapTest, MemberMetaClassesArePreparedForInstances)
{
    testsupport::inNewProcess([] {
        const std::vector<std::string> memberLists
            = { "meta.PropertyList", "meta.MethodList", "meta.EventList", "meta.EnumeratedValueList" };
        for (COSNameID id : { getSchemaPropertyClassID(), getSchemaMethodClassID(), getSchemaEventClassID(),
                 getSchemaClassClassID() }) {
            SCOPED_TRACE(id.getText());
            COSClassI* cls = COSClassI::igetClass(id, false);
            ASSERT_NE(cls, nullptr);
            EXPECT_TRUE(cls->isInitialized());
            EXPECT_TRUE(cls->getInstanceInterface());
            EXPECT_EQ(childClasses(cls->getMetaObject()), memberLists);
        }
        COSClassI* enumClass = COSClassI::igetClass(getSchemaEnumerationClassID(), false);
        EXPECT_FALSE(enumClass->isInitialized());
        EXPECT_TRUE(childClasses(enumClass->getMetaObject()).empty());
    });
}

TEST_F(MetaBootstrapTest, MetaDataConversionsRefuseOtherObjects)
{
    COSClassI* classClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    COSPackageI* package = metaPackage();
    EXPECT_EQ(cosiToClass(nullptr), nullptr);
    EXPECT_EQ(cosiToPackage(nullptr), nullptr);
    EXPECT_EQ(cosiToProp(nullptr), nullptr);
    EXPECT_EQ(cosiToMethod(nullptr), nullptr);
    EXPECT_EQ(cosiToEvent(nullptr), nullptr);
    EXPECT_EQ(cosiToEnum(nullptr), nullptr);
    EXPECT_EQ(cosiToType(nullptr), nullptr);
    // Single-data meta objects hold one word whatever is asked: only the
    // class of the object tells a class from a package.
    EXPECT_EQ(cosiToPackage(classClass->getMetaObject()), nullptr);
    EXPECT_EQ(cosiToClass(package->getMetaObject()), nullptr);
    EXPECT_EQ(cosiToProp(classClass->getMetaObject()), nullptr);
    EXPECT_EQ(cosiToType(package->getClassList()), nullptr);
}

TEST_F(MetaBootstrapTest, ClassOfMemberNeedsAClassTwoLevelsUp)
{
    COSClassI* classClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    COSClassI* propertyClass = COSClassI::igetClass(getSchemaPropertyClassID(), false);
    COSClassI* propertyList = COSClassI::igetClass(getSchemaPropertyListClassID(), false);

    // A class's own meta object hangs under the package's class list.
    EXPECT_EQ(cosiClassOfMember(classClass->getMetaObject()), nullptr);
    EXPECT_EQ(cosiClassOfMember(nullptr), nullptr);

    // A member object under meta.class's property list.
    COSInterfacePtr member(SchemaBootStrapPackage::newInterface(propertyClass));
    EXPECT_EQ(cosiClassOfMember(member), nullptr);
    COSInterfacePtr list = classClass->getMetaObject()->getFirstDown();
    ASSERT_EQ(classNameOf(list), "meta.PropertyList");
    list->addChild(propertyList->getClient(), member);
    EXPECT_EQ(cosiClassOfMember(member), classClass);
    list->removeChild(propertyList->getClient(), member);
    EXPECT_EQ(cosiClassOfMember(member), nullptr);
}

TEST_F(MetaBootstrapTest, HandleIsRegisteredAtStartUp)
{
    COSClassI* handle = COSClassI::igetClass(COSNameID("handle"), false);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->getPackage(), nullptr);
    EXPECT_STREQ(handle->getDescription(), "Base class for handle classes");
    COSClassInfo* info = handle->getInfo();
    EXPECT_NE(dynamic_cast<NoConstructClassInfo*>(info), nullptr);
    EXPECT_TRUE(info->isHandleClass());
    EXPECT_TRUE(info->usesRootRecords());
    EXPECT_FALSE(info->isConstructedOnLoad());
    EXPECT_TRUE(info->canThisClassContainOtherClass(COSNameID("anything")));
    EXPECT_EQ(info->allocateInstance(nullptr), nullptr);
}

} // namespace
