// The table of loaded classes: the meta-classes, class IDs, lookups and their load
// requests, creation refused for built-in type names, entering and removing classes.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>

#include "ClassTestSupport.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "sim/RecordingObjectSystem.h"
#include "sim/TestDataType.h"
#include "tests/support/ExpectError.h"

namespace {

using testsupport::expectError;

using namespace tesk;
using classtest::ClassRecord;
using classtest::TestClassInfo;

class ClassTableTest : public classtest::ClassTestBase {
protected:
    void TearDown() override
    {
        mdsim::setLoadModuleHook({});
        ClassTestBase::TearDown();
    }

    /// Records every load request from now on.
    void recordLoadRequests()
    {
        mdsim::setLoadModuleHook([this](const char* name) { requests_.emplace_back(name); });
    }

    std::vector<std::string> requests_;
};

class NamedPackageInfo : public COSPackageInfo {
public:
    explicit NamedPackageInfo(const char* name)
        : name_(name)
    {
    }
    const char* getName() override { return name_.c_str(); }
    void initializePackage(COSPackage*) override { }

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
        getSchemaPackageClassID,
        getSchemaClassClassID,
        getSchemaPropertyClassID,
        getSchemaDynamicPropertyClassID,
        getSchemaMethodClassID,
        getSchemaEventClassID,
        getSchemaTypeClassID,
        getSchemaEnumerationClassID,
        getSchemaPackageListClassID,
        getSchemaClassListClassID,
        getSchemaPropertyListClassID,
        getSchemaMethodListClassID,
        getSchemaFunctionListClassID,
        getSchemaEventListClassID,
        getSchemaTypeListClassID,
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
    EXPECT_EQ(requests_, std::vector<std::string> { "nope" });

    // A dotted name whose package is missing asks for the class, then for the package; each
    // package lookup on the way asks for the package as well.
    requests_.clear();
    EXPECT_EQ(COSClassI::igetClass(COSNameID("nope.pkg.C"), false), nullptr);
    EXPECT_EQ(requests_,
        (std::vector<std::string> { "nope.pkg", "nope.pkg.C", "nope.pkg", "nope.pkg", "nope.pkg" }));
}

TEST_F(ClassTableTest, OnlyLoadingLetsTheClassFileSearchLookAgain)
{
    mdsim::DispatcherScope dispatcher;
    recordLoadRequests();
    EXPECT_EQ(COSClassI::igetClass(COSNameID("Missing"), false), nullptr);
    EXPECT_EQ(requests_, std::vector<std::string> { "Missing" });

    // The search ends with a last look of its own, which asks once more.
    requests_.clear();
    EXPECT_EQ(COSClassI::igetClass(COSNameID("Missing"), true), nullptr);
    EXPECT_EQ(requests_, (std::vector<std::string> { "Missing", "Missing" }));

    // A class the second request defines is found only when loading is on.
    ClassRecord record;
    int calls = 0;
    mdsim::setLoadModuleHook([&](const char* name) {
        if (std::string(name) == "Second" && ++calls == 2)
            COSClass::addGlobalClass(new TestClassInfo("Second", &record));
    });
    EXPECT_EQ(COSClassI::igetClass(COSNameID("Second"), false), nullptr);
    COSClass* second = COSClass::getClass(COSNameID("Second"));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->getName(), "Second");
    EXPECT_EQ(cosiToClass(COSClass::getClassInterface(COSNameID("Second"))), second);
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
    mdsim::setLoadModuleHook([&record](const char* name) {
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
    expectError<AttemptToShadowBuiltinClassMsgException>(
        component_DOVRIK::catalog_class::key_attemptToShadowBuiltinClass().getName(),
        "Cannot define class 'Gadget': the name belongs to a built-in class.",
        [&] { COSInterfacePtr meta = COSClassI::createClass(info, nullptr); });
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

TEST_F(ClassTableTest, EnteringOverANameReleasesTheReplacedClass)
{
    ClassRecord firstRecord;
    ClassRecord secondRecord;
    ClassRecord thirdRecord;
    COSInterfacePtr first = COSClassI::createClass(new TestClassInfo("Twice", &firstRecord), nullptr);
    COSInterfacePtr second = COSClassI::createClass(new TestClassInfo("Twice", &secondRecord), nullptr);
    COSNameID name("Twice");
    COSClassI::addClass(name, first);
    COSClassI::addClass(name, second);
    EXPECT_EQ(COSClassI::igetClassInterface(name, false), second);

    // The old class leaving does not take its successor's entry.
    COSClassI* firstClass = cosiToClass(first);
    COSClient client = *firstClass->getClient();
    first->destroy(&client);
    EXPECT_TRUE(firstRecord.deleted);
    EXPECT_EQ(COSClassI::igetClassInterface(name, false), second);

    // Held by nobody but the table, the replaced class goes at once.
    second = nullptr;
    COSInterfacePtr third = COSClassI::createClass(new TestClassInfo("Twice", &thirdRecord), nullptr);
    COSClassI::addClass(name, third);
    EXPECT_TRUE(secondRecord.deleted);
    EXPECT_EQ(COSClassI::igetClassInterface(name, false), third);

    // Entering the same meta object again keeps one reference for the table.
    COSClassI::addClass(name, third);
    third = nullptr;
    EXPECT_FALSE(thirdRecord.deleted);
    COSClassI::removeClass(name);
    EXPECT_TRUE(thirdRecord.deleted);
}

TEST_F(ClassTableTest, ReplacedClassWithLiveInstancesKeepsTheTablesReference)
{
    ClassRecord oldRecord;
    ClassRecord newRecord;
    COSClassI* old = addGlobal(new TestClassInfo("Busy", &oldRecord));
    COSInterfacePtr instance = old->createInstance();
    ASSERT_NE(instance, nullptr);
    COSClass::addGlobalClass(new TestClassInfo("Busy", &newRecord));
    EXPECT_FALSE(oldRecord.deleted);
    EXPECT_NE(COSClassI::igetClass(COSNameID("Busy"), false), old);
    EXPECT_EQ(instance->getClass(), old);

    // The reference the table kept goes with the last instance, which frees the old class.
    instance = nullptr;
    EXPECT_TRUE(oldRecord.deleted);
    EXPECT_FALSE(newRecord.deleted);
    EXPECT_NE(COSClassI::igetClass(COSNameID("Busy"), false), nullptr);
}

TEST_F(ClassTableTest, RemovingANeverBuiltClassErasesItFromTheObjectSystem)
{
    sim::RecordingObjectSystem os;
    mdsim::setObjectSystem(&os);
    ClassRecord unbuilt;
    addGlobal(new TestClassInfo("Unbuilt", &unbuilt));
    COSClassI::removeClass(COSNameID("Unbuilt"));
    EXPECT_TRUE(unbuilt.deleted);
    EXPECT_EQ(os.callsOf("eraseOpaqueClass"), std::vector<std::string> { "eraseOpaqueClass(Unbuilt)" });

    // Without an object system nothing is asked.
    mdsim::setObjectSystem(nullptr);
    os.clearCalls();
    ClassRecord other;
    addGlobal(new TestClassInfo("Other", &other));
    COSClassI::removeClass(COSNameID("Other"));
    EXPECT_TRUE(other.deleted);
    EXPECT_TRUE(os.calls().empty());
}

TEST_F(ClassTableTest, RemoveGlobalClassLeavesWhatTheMetaClassRefuses)
{
    COSClass::removeGlobalClass(COSNameID("NoSuchClass"));

    ClassRecord record;
    COSClassI* cls = addGlobal(new TestClassInfo("Kept", &record));
    COSInterfacePtr instance = cls->createInstance();
    COSClass::removeGlobalClass(COSNameID("Kept"));
    EXPECT_FALSE(record.deleted);
    EXPECT_EQ(COSClass::getClass(COSNameID("Kept")), cls);

    instance = nullptr;
    COSClass::removeGlobalClass(COSNameID("Kept"));
    EXPECT_TRUE(record.deleted);
    EXPECT_EQ(COSClass::getClass(COSNameID("Kept")), nullptr);
}

TEST_F(ClassTableTest, ClassAndPropertyTextSplitsAtTheLastDot)
{
    const struct {
        const char* text;
        const char* classText;
        const char* propertyText;
    } cases[] = {
        { "pkg.Cls.Prop", "pkg.Cls", "Prop" },
        { "Cls.Prop", "Cls", "Prop" },
        { "Prop", "", "Prop" },
        { "Cls.", "Cls", "" },
        { ".Prop", "", "Prop" },
        { nullptr, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        COSNameID classID("stale");
        COSNameID propertyID("stale");
        COSClassI::getClassAndPropertyIDs(c.text, classID, propertyID);
        EXPECT_STREQ(classID.getText() ? classID.getText() : "", c.classText);
        EXPECT_STREQ(propertyID.getText() ? propertyID.getText() : "", c.propertyText);
    }
}

/// The class IDs of every class an iterator hands out; "(null)" for an entry
/// gone since the walk began.
std::vector<std::string> classNames(COSIterator classes)
{
    std::vector<std::string> names;
    while (classes.hasMoreElements()) {
        COSInterfacePtr meta = classes.nextElement();
        COSClassI* cls = cosiToClass(meta);
        names.emplace_back(cls ? cls->getClassID().getText() : "(null)");
    }
    return names;
}

TEST_F(ClassTableTest, EnumerationsWalkTheTableAndSurviveRemovals)
{
    ClassRecord records[3];
    addGlobal(new TestClassInfo("First", &records[0]));
    addGlobal(new TestClassInfo("Second", &records[1]));
    addGlobal(new TestClassInfo("Third", &records[2]));
    std::vector<std::string> all = classNames(COSClassI::igetAllClasses());
    EXPECT_EQ(classNames(COSClassI::igetClasses()), all);
    for (const char* name : { "handle", "First", "Second", "Third" })
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;

    // Remove the test's classes once both walks have started: the plain walk
    // finds each gone, the holding walk still hands out the one it holds,
    // alive. (The built-in classes stay: their packages keep instances.)
    COSIterator plain = COSClassI::igetAllClasses();
    COSIterator holding = COSClassI::igetClasses();
    ASSERT_TRUE(holding.hasMoreElements());
    for (const char* name : { "First", "Second", "Third" })
        COSClassI::removeClass(COSNameID(name));
    std::vector<std::string> left = classNames(COSClassI::igetAllClasses());
    std::vector<std::string> expected;
    for (const std::string& name : all) {
        if (name != "First" && name != "Second" && name != "Third")
            expected.push_back(name);
    }
    EXPECT_EQ(left, expected);
    std::vector<std::string> walked = classNames(plain);
    EXPECT_EQ(std::count(walked.begin(), walked.end(), "(null)"), 3);
    walked.erase(std::remove(walked.begin(), walked.end(), "(null)"), walked.end());
    EXPECT_EQ(walked, expected);
    COSInterfacePtr held = holding.nextElement();
    ASSERT_NE(held, nullptr);
    if (all.front() == "First" || all.front() == "Second" || all.front() == "Third") {
        EXPECT_EQ(cosiToClass(held), nullptr); // its class went; the meta object is still here
    }
}

// More classes than the table has buckets: each is found under its own name, before and after
// others around it go.
TEST_F(ClassTableTest, ManyClassesAreEachFoundUnderTheirOwnName)
{
    constexpr int kCount = 300;
    std::vector<ClassRecord> records(kCount);
    std::vector<COSNameID> names;
    for (int i = 0; i < kCount; ++i) {
        names.emplace_back(("Many" + std::to_string(i)).c_str());
        addGlobal(new TestClassInfo(names.back().getText(), &records[static_cast<std::size_t>(i)]));
    }
    const std::vector<std::string> all = classNames(COSClassI::igetAllClasses());
    for (int i = 0; i < kCount; i += 2)
        COSClassI::removeClass(names[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kCount; ++i) {
        COSClassI* found = COSClassI::igetClass(names[static_cast<std::size_t>(i)], false);
        if (i % 2 == 0) {
            EXPECT_EQ(found, nullptr) << names[static_cast<std::size_t>(i)].getText();
        } else {
            ASSERT_NE(found, nullptr) << names[static_cast<std::size_t>(i)].getText();
            EXPECT_EQ(found->getClassID(), names[static_cast<std::size_t>(i)]);
        }
    }
    // The walk keeps its order: the removed classes leave the others where they were.
    std::vector<std::string> expected;
    for (const std::string& name : all) {
        const bool removed = name.rfind("Many", 0) == 0 && std::stoi(name.substr(4)) % 2 == 0;
        if (!removed)
            expected.push_back(name);
    }
    EXPECT_EQ(classNames(COSClassI::igetAllClasses()), expected);
    for (int i = 1; i < kCount; i += 2)
        COSClassI::removeClass(names[static_cast<std::size_t>(i)]);
}

// A dotted name names a class of a package, even when an entry without a package holds it.
TEST_F(ClassTableTest, DottedNameIsNotLookedUpAmongTheClassesWithoutAPackage)
{
    ClassRecord record;
    COSInterfacePtr meta = COSClassI::createClass(new TestClassInfo("Nowhere.Dotted", &record), nullptr);
    ASSERT_NE(meta, nullptr);
    const COSNameID name("Nowhere.Dotted");
    COSClassI::addClass(name, meta);
    EXPECT_EQ(COSClassI::igetClassInterface(name, false), nullptr);
    EXPECT_FALSE(COSClassI::isClassCreated(name));
    COSClient client = *cosiToClass(meta)->getClient();
    meta->destroy(&client);
    meta = nullptr;
    EXPECT_TRUE(record.deleted);
}

} // namespace
