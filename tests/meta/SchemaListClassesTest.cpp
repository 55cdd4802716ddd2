// The inner nodes of the meta-object trees: the eight list objects of a package and a class, the
// meta.type objects and the members' meta objects. None goes on request, and only the list's own
// class (or the system) may hang objects under a list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/COSPackageI.h"
#include "foundation/NamedPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceExceptions.h"
#include "sim/TestDataType.h"
#include "tests/support/GlobalRegistrations.h"
#include "types/COSTypeRepositoryI.h"

namespace {

using namespace tesk;

std::string classNameOf(COSInterface* object)
{
    COSClass* cls = object ? object->getClass() : nullptr;
    return cls ? cls->getClassID().getText() : "<none>";
}

/// The identity the object's class gives its own code.
const COSClient* ownClient(COSInterface* object)
{
    return COSClassI::from(object->getClass())->getClient();
}

COSClassI* metaClass(const char* name)
{
    return COSClassI::igetClass(COSNameID(name), false);
}

struct Node {
    std::string label;
    COSInterfacePtr object;
};

/// A fresh package and a fresh class with one property, so that what a faulty refusal would
/// destroy or relink is the test's own.
class SchemaListClassesTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("list item"));
        COSGenericClass::createNewGenericClass(
            COSString("ListOwner"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
                cls->addProperty(COSGenericProp::createNewGenericProp(
                    COSString("p"), COSNameID("list item"), COSNameID()));
            });
        owner_ = COSClassI::igetClass(COSNameID("ListOwner"), false);
        ASSERT_NE(owner_, nullptr);
        owner_->checkClass(true);
        COSPackageI::iaddPackage(new NamedPackageInfo("listowners"));
        package_ = COSPackageI::igetPackage(COSNameID("listowners"));
        ASSERT_NE(package_, nullptr);
        package_->init();
    }

    /// The package's four lists, then the class's four, in the order they hang there.
    std::vector<Node> lists() const
    {
        std::vector<Node> found;
        for (COSInterfacePtr child = package_->getMetaObject()->getFirstDown(); child;
             child = child->getRight())
            found.push_back({ "package's " + classNameOf(child), child });
        for (COSInterfacePtr child = owner_->getMetaObject()->getFirstDown(); child;
             child = child->getRight())
            found.push_back({ "class's " + classNameOf(child), child });
        return found;
    }

    COSClassI* owner_ = nullptr;
    COSPackageI* package_ = nullptr;
};

TEST_F(SchemaListClassesTest, PackagesAndClassesHangOneObjectOfEachListClass)
{
    std::vector<std::string> labels;
    for (const Node& list : lists())
        labels.push_back(list.label);
    EXPECT_EQ(labels,
        (std::vector<std::string> { "package's meta.PackageList", "package's meta.ClassList",
            "package's meta.FunctionList", "package's meta.TypeList", "class's meta.PropertyList",
            "class's meta.MethodList", "class's meta.EventList", "class's meta.EnumeratedValueList" }));
}

TEST_F(SchemaListClassesTest, TreeNodesRefuseEveryDestroyRequest)
{
    bool typeDeleted = false;
    std::vector<Node> nodes = lists();
    nodes.push_back({ "meta.type object",
        COSTypeRepositoryI::createTypeObject(new sim::TestDataType("gauge", &typeDeleted)) });
    nodes.push_back({ "meta.property object", owner_->getPropertyList()->getFirstDown() });
    ASSERT_EQ(classNameOf(nodes.back().object), "meta.property");

    for (const Node& node : nodes) {
        SCOPED_TRACE(node.label);
        const COSClient* clients[]
            = { COSGetSystemClient(), COSGetPublicClient(), ownClient(node.object), nullptr };
        for (const COSClient* client : clients) {
            EXPECT_FALSE(node.object->isOkToDestroy(client));
            // The path of an explicit delete: asked, refused, nothing happens.
            node.object->destroy(client);
            EXPECT_FALSE(node.object->isBeingDestroyed());
            EXPECT_NE(node.object->getClass(), nullptr);
        }
    }
    EXPECT_FALSE(typeDeleted);
    EXPECT_EQ(classNameOf(owner_->getPropertyList()->getFirstDown()), "meta.property");

    // Its type goes with a meta.type object, once its last reference does.
    nodes.pop_back();
    nodes.pop_back();
    EXPECT_TRUE(typeDeleted);
}

TEST_F(SchemaListClassesTest, OnlyTheListsOwnClassOrTheSystemConnectsToAList)
{
    const COSClient* otherClass = metaClass("meta.property")->getClient();
    for (const Node& list : lists()) {
        SCOPED_TRACE(list.label);
        const COSInterfacePtr child = COSTypeRepositoryI::createTypeObject(new sim::TestDataType("gauge"));

        struct Case {
            const char* client;
            const COSClient* identity;
            bool admitted;
        };
        const Case cases[] = {
            { "public", COSGetPublicClient(), false },
            { "none", nullptr, false },
            { "another class", otherClass, false },
            { "own class", ownClient(list.object), true },
            { "system", COSGetSystemClient(), true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.client);
            if (c.admitted) {
                list.object->addChild(c.identity, child);
                EXPECT_EQ(child->getUp(), list.object);
                // A refused client cannot take it out again either.
                list.object->removeChild(COSGetPublicClient(), child);
                EXPECT_EQ(child->getUp(), list.object);
                list.object->removeChild(c.identity, child);
            } else {
                EXPECT_THROW(list.object->addChild(c.identity, child), EConnectionRefusedByParent);
            }
            EXPECT_EQ(child->getUp(), nullptr);
        }
    }
}

TEST_F(SchemaListClassesTest, MetaTypeIsALeafAndTheListsHoldAnything)
{
    const COSNameID anyClass("ListOwner");
    COSClassInfo* type = metaClass("meta.type")->getInfo();
    EXPECT_FALSE(type->canThisClassContainOtherClass(anyClass));
    EXPECT_FALSE(type->canThisClassContainOtherClass(getSchemaTypeClassID()));
    EXPECT_TRUE(type->canOtherClassContainThisClass(getSchemaTypeListClassID()));
    for (const Node& list : lists()) {
        SCOPED_TRACE(list.label);
        COSClassInfo* definition = COSClassI::from(list.object->getClass())->getInfo();
        EXPECT_TRUE(definition->canThisClassContainOtherClass(anyClass));
        EXPECT_TRUE(definition->canOtherClassContainThisClass(anyClass));
        EXPECT_EQ(definition->getDetailedDescription(), nullptr);
        EXPECT_EQ(definition->allocateInstance(list.object), nullptr);
    }
}

} // namespace
