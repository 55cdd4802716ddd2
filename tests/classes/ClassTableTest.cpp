// The table of loaded classes: the meta-classes, class IDs, lookups and their load
// requests, creation refused for built-in type names, entering and removing classes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>

#include "ClassTestSupport.h"
#include "sim/TestDataType.h"
#include "foundation/COSPackageI.h"
#include "meta/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"

namespace {

using namespace tesk;
using classtest::ClassRecord;
using classtest::TestClassInfo;

class ClassTableTest : public classtest::ClassTestBase {
protected:
    void TearDown() override { mdsim::setLoadModuleHook({}); }

    /// Records every load request from now on.
    void recordLoadRequests() { mdsim::setLoadModuleHook([this](char const* name) { requests_.emplace_back(name); }); }

    std::vector<std::string> requests_;
};

class NamedPackageInfo : public COSPackageInfo {
public:
    explicit NamedPackageInfo(char const* name) : name_(name) {}
    char const* getName() override { return name_.c_str(); }
    void initializePackage(COSPackage*) override {}

private:
    std::string name_;
};

TEST_F(ClassTableTest, EveryMetaClassIsAClassWhoseMetaObjectIsOfMetaClass)
{
    COSClassI* classClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    ASSERT_NE(classClass, nullptr);
    EXPECT_STREQ(classClass->getClassID().getText(), "meta.class");
    COSInterface* classMeta = classClass->getMetaObject();
    EXPECT_EQ(classMeta->getClass(), classClass);
    EXPECT_EQ(cosiToClass(classMeta), classClass);

    COSNameID (*const getters[])() = {
        getSchemaPackageClassID,     getSchemaClassClassID,         getSchemaPropertyClassID,
        getSchemaDynamicPropertyClassID, getSchemaMethodClassID,    getSchemaEventClassID,
        getSchemaTypeClassID,        getSchemaEnumerationClassID,   getSchemaPackageListClassID,
        getSchemaClassListClassID,   getSchemaPropertyListClassID,  getSchemaMethodListClassID,
        getSchemaFunctionListClassID, getSchemaEventListClassID,    getSchemaTypeListClassID,
        getSchemaEnumerationListClassID,
    };
    for (auto getter : getters) {
        COSNameID id = getter();
        SCOPED_TRACE(id.getText() ? id.getText() : "(empty)");
        COSClassI* cls = COSClassI::igetClass(id, false);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->getClassID(), id);
        EXPECT_EQ(cls->getMetaObject()->getClass(), classClass);
        EXPECT_TRUE(COSClassI::isClassCreated(id));
    }

    // handle is entered at start-up through the global registry.
    COSClassI* handle = COSClassI::igetClass(COSNameID("handle"), false);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->getPackage(), nullptr);
}

TEST_F(ClassTableTest, IsClassCreatedAsksNobodyWhileLookupsAskTheDispatcher)
{
    mdsim::DispatcherScope dispatcher;
    recordLoadRequests();

    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("nope")));
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("nope.pkg.C")));
    EXPECT_TRUE(requests_.empty());

    EXPECT_EQ(COSClassI::igetClass(COSNameID("nope"), false), nullptr);
    EXPECT_EQ(requests_, std::vector<std::string>{"nope"});

    // A dotted name whose package is missing asks for the class, then for the package.
    requests_.clear();
    EXPECT_EQ(COSClassI::igetClass(COSNameID("nope.pkg.C"), true), nullptr);
    EXPECT_EQ(requests_, (std::vector<std::string>{"nope.pkg.C", "nope.pkg"}));
}

TEST_F(ClassTableTest, LookupWithoutADispatcherRequestsNothing)
{
    recordLoadRequests();
    EXPECT_EQ(COSClassI::igetClass(COSNameID("nope"), true), nullptr);
    EXPECT_EQ(COSClassI::igetClass(COSNameID("nope.pkg.C"), true), nullptr);
    EXPECT_TRUE(requests_.empty());
}

TEST_F(ClassTableTest, ClassDefinedByTheDispatchersLoadIsFoundOnTheSecondLook)
{
    mdsim::DispatcherScope dispatcher;
    ClassRecord record;
    mdsim::setLoadModuleHook([&record](char const* name) {
        if (std::string(name) == "Late")
            COSClass::addGlobalClass(new TestClassInfo("Late", &record));
    });
    COSClassI* late = COSClassI::igetClass(COSNameID("Late"), false);
    ASSERT_NE(late, nullptr);
    EXPECT_STREQ(late->getClassID().getText(), "Late");
}

TEST_F(ClassTableTest, ClassIDJoinsThePackageNameAndTheClassName)
{
    ClassRecord plain;
    COSClassI* widget = addGlobal(new TestClassInfo("Widget", &plain));
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->getClassID().getText(), "Widget");
    EXPECT_STREQ(widget->getName(), "Widget");
    EXPECT_EQ(COSClassI::igetClass(COSNameID("Widget"), false), widget);

    COSPackageI::iaddPackage(new NamedPackageInfo("p"));
    COSPackageI* p = COSPackageI::igetPackage(COSNameID("p"));
    ASSERT_NE(p, nullptr);
    p->addRelativePackage(new NamedPackageInfo("q"));
    COSPackageI* pq = COSPackageI::igetPackage(COSNameID("p.q"));
    ASSERT_NE(pq, nullptr);
    ClassRecord packaged;
    pq->addClass(new TestClassInfo("Widget", &packaged));
    COSClassI* packagedWidget = COSClassI::igetClass(COSNameID("p.q.Widget"), false);
    ASSERT_NE(packagedWidget, nullptr);
    EXPECT_STREQ(packagedWidget->getClassID().getText(), "p.q.Widget");
    EXPECT_STREQ(packagedWidget->getName(), "Widget");
    EXPECT_EQ(packagedWidget->getPackage(), pq);
    EXPECT_TRUE(COSClassI::isClassCreated(COSNameID("p.q.Widget")));

    COSPackageI::iaddPackage(new NamedPackageInfo(""));
    COSPackageI* unnamed = COSPackageI::igetPackage(COSNameID());
    ASSERT_NE(unnamed, nullptr);
    ClassRecord bare;
    COSInterfacePtr meta = COSClassI::createClass(new TestClassInfo("Gizmo", &bare), unnamed);
    ASSERT_NE(cosiToClass(meta), nullptr);
    EXPECT_STREQ(cosiToClass(meta)->getClassID().getText(), "Gizmo");
}

TEST_F(ClassTableTest, ClassMayNotShadowABuiltinType)
{
    COSTypeRepository::addGlobalType(new sim::TestDataType("Gadget"));
    const std::int32_t liveBefore = COSInterfaceI::getLiveObjectCount();
    ClassRecord record;
    auto* info = new TestClassInfo("Gadget", &record);
    try {
        COSInterfacePtr meta = COSClassI::createClass(info, nullptr);
        FAIL() << "a class took the name of a built-in type";
    } catch (const AttemptToShadowBuiltinClassMsgException& error) {
        EXPECT_EQ(error.GetID(), component_DOVRIK::catalog_class::key_attemptToShadowBuiltinClass().getName());
        EXPECT_NE(std::string(error.getMessage()).find("Gadget"), std::string::npos);
    }
    // Nothing was made, and the refused description was freed, as a class
    // would have freed it.
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
    EXPECT_TRUE(record.deleted);
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("Gadget")));
}

TEST_F(ClassTableTest, RemovingAClassByNameDestroysItAndForgetsTheName)
{
    const std::int32_t liveBefore = COSInterfaceI::getLiveObjectCount();
    ClassRecord record;
    COSClassI* cls = addGlobal(new TestClassInfo("Doomed", &record));
    ASSERT_NE(cls, nullptr);
    cls->checkClass(true);

    COSClassI::removeClass(COSNameID("NeverLoaded"));
    EXPECT_FALSE(record.deleted);

    COSClassI::removeClass(COSNameID("Doomed"));
    EXPECT_TRUE(record.deleted);
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("Doomed")));
    // The meta object and its four member lists are gone too.
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
}

TEST_F(ClassTableTest, ReplacedClassLeavingDoesNotTakeItsSuccessorsEntry)
{
    ClassRecord firstRecord;
    ClassRecord secondRecord;
    COSInterfacePtr first = COSClassI::createClass(new TestClassInfo("Twice", &firstRecord), nullptr);
    COSInterfacePtr second = COSClassI::createClass(new TestClassInfo("Twice", &secondRecord), nullptr);
    COSNameID name("Twice");
    COSClassI::addClass(name, first);
    COSClassI::addClass(name, second);
    EXPECT_EQ(COSClassI::igetClassInterface(name, false), second);

    COSClassI* firstClass = cosiToClass(first);
    COSClient client = *firstClass->getClient();
    first->destroy(&client);
    EXPECT_TRUE(firstRecord.deleted);
    EXPECT_EQ(COSClassI::igetClassInterface(name, false), second);
    // The table kept the reference it took for the replaced meta object.
    first->releaseReference();
}

}  // namespace
