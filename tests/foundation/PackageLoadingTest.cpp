// Packages that load on demand: relative lookups and their loading orders,
// the walk along a dotted name, package functions, and folder definitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSNameID.h>

#include "TestPackageInfo.h"
#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSPackageI.h"
#include "foundation/MPackageInfo.h"
#include "foundation/NamedPackageInfo.h"
#include "foundation/NamedPackages.h"
#include "foundation/SchemaClassIDs.h"

namespace {

using namespace tesk;

using namespace packagetest;

class PackageLoadingTest : public packagetest::PackageFixture {
protected:
    // The dispatcher's load requests go to the log, after hook runs. The
    // packages named are first looked up once, so that the dispatcher has
    // been asked for them already and the log shows only what a test does.
    void recordDispatcher(InfoLog& log, std::function<void(const std::string&)> hook = {},
        std::vector<const char*> settled = {})
    {
        settled.push_back("meta");
        // The mixin's package, which a new class's meta object reaches through meta.MetaData.
        settled.push_back("dovrik.mixin");
        for (const char* name : settled)
            COSPackageI::igetPackage(COSNameID(name));
        mdsim::setLoadModuleHook([&log, hook](const char* name) {
            log.asks.push_back(std::string("dispatcher:") + name);
            if (hook)
                hook(name);
        });
    }
};

// A definition that enters the sub-package child when asked for it; the
// child's definition is made by makeChild.
TestPackageInfo* loadingInfo(
    const char* name, InfoLog* log, std::string child, std::function<COSPackageInfo*()> makeChild)
{
    auto* info = new TestPackageInfo(name, log);
    info->loadSubPackage = [child, makeChild](COSPackage* package, const char* asked) {
        if (child == asked)
            package->addRelativePackage(makeChild());
    };
    return info;
}

std::vector<std::string> functionNames(COSMethodList* list)
{
    std::vector<std::string> names;
    for (COSIterator it = list->getMethods(); it.hasMoreElements();)
        names.push_back(cosiToMethod(it.nextElement())->getName());
    return names;
}

TestFunction* newFunction(const char* name, MemberAccess access = kPublicAccess)
{
    return new TestFunction(name, nullptr, true, access);
}

std::size_t childCount(COSInterface* list)
{
    std::size_t count = 0;
    for (COSInterfacePtr child = list->getFirstDown(); child; child = child->getRight())
        ++count;
    return count;
}

// A simple name is joined to the package's full name and a dotted one taken
// as it is; definitions get the last segment. Packages ask the dispatcher
// first, classes the definitions first.
TEST_F(PackageLoadingTest, RelativeLookupsJoinNamesAndAskInTheirOrder)
{
    struct Case {
        bool isClass;
        const char* name;
        std::vector<std::string> asks;
    };
    const Case cases[] = {
        { false, "q", { "dispatcher:rl.q", "package:q" } },
        { false, "x.y", { "dispatcher:x.y", "package:y" } },
        { true, "C", { "class:C", "dispatcher:rl.C" } },
        { true, "a.b.C", { "class:C", "dispatcher:a.b.C" } },
        { false, "", {} },
        { true, "", {} },
    };
    InfoLog log;
    COSPackageI* package = addTopLevel("rl", &log);
    mdsim::DispatcherScope dispatcher;
    recordDispatcher(log);
    std::uint32_t const subPackages = package->getSubPackageTable().getCount();
    std::uint32_t const classes = package->getClassTable().getCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.asks.clear();
        COSNameID name(c.name);
        EXPECT_FALSE(c.isClass ? package->getRelativeClass(name) : package->getRelativePackage(name));
        EXPECT_EQ(log.asks, c.asks);
    }
    // Without loading nobody is asked; and no miss left an entry behind.
    log.asks.clear();
    EXPECT_FALSE(package->igetRelativePackage(COSNameID("q"), false));
    EXPECT_FALSE(package->igetRelativeClass(COSNameID("C"), false));
    EXPECT_TRUE(log.asks.empty());
    EXPECT_EQ(package->getSubPackageTable().getCount(), subPackages);
    EXPECT_EQ(package->getClassTable().getCount(), classes);
}

TEST_F(PackageLoadingTest, MissingPackageIsAskedForUntilTheDispatcherProducesIt)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("dl", &log);
    mdsim::DispatcherScope dispatcher;
    bool produce = false;
    recordDispatcher(log, [&](const std::string& name) {
        if (produce && name == "dl.q")
            package->addRelativePackage(new TestPackageInfo("q", nullptr));
    });
    for (int round = 0; round < 2; ++round)
        EXPECT_FALSE(package->getRelativePackage(COSNameID("q")));
    EXPECT_EQ(log.asks,
        (std::vector<std::string> { "dispatcher:dl.q", "package:q", "dispatcher:dl.q", "package:q" }));

    produce = true;
    log.asks.clear();
    COSInterfacePtr q = package->getRelativePackage(COSNameID("q"));
    ASSERT_TRUE(q);
    EXPECT_TRUE(cosiToPackage(q)->isDispatcherLoaded());
    EXPECT_EQ(package->getRelativePackage(COSNameID("dl.q")), q);
    EXPECT_EQ(package->getRelativePackage(COSNameID("q")), q);
    EXPECT_EQ(log.asks, std::vector<std::string> { "dispatcher:dl.q" });

    // A package that came otherwise is asked of the dispatcher once, then marked.
    COSPackageI* r = addSub(package, "r", nullptr);
    log.asks.clear();
    EXPECT_EQ(package->getRelativePackage(COSNameID("r")), r->getMetaObject());
    EXPECT_EQ(package->getRelativePackage(COSNameID("r")), r->getMetaObject());
    EXPECT_EQ(log.asks, std::vector<std::string> { "dispatcher:dl.r" });
}

TEST_F(PackageLoadingTest, ClassLoadedByADefinitionIsNotAskedOfTheDispatcher)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("cl", &log);
    auto* second = new TestPackageInfo("cl", &log);
    second->loadClass = [](COSPackage* p, const char* name) {
        if (std::string(name) == "Widget")
            p->addClass(new packagetest::WidgetInfo());
    };
    COSPackage::addPackage(second);
    mdsim::DispatcherScope dispatcher;
    recordDispatcher(log, {}, { "cl" });
    COSInterfacePtr widget = package->getRelativeClass(COSNameID("Widget"));
    ASSERT_TRUE(widget);
    EXPECT_STREQ(cosiToClass(widget)->getClassID().getText(), "cl.Widget");
    EXPECT_EQ(log.asks, (std::vector<std::string> { "class:Widget", "class:Widget" }));
    log.asks.clear();
    EXPECT_EQ(package->getRelativeClass(COSNameID("Widget")), widget);
    EXPECT_TRUE(log.asks.empty());
}

// The whole name is tried first, then the walk from the shortest prefix,
// each level relative to the one before, with loading; without a dispatcher
// the definitions still load each level.
TEST_F(PackageLoadingTest, DottedNameIsWalkedLevelByLevel)
{
    for (bool withDispatcher : { true, false }) {
        SCOPED_TRACE(withDispatcher ? "with dispatcher" : "without dispatcher");
        std::string const top = withDispatcher ? "wa" : "wn";
        InfoLog log;
        COSPackage::addPackage(loadingInfo(top.c_str(), &log, "wb", [&log] {
            return loadingInfo("wb", &log, "wc", [&log] { return new TestPackageInfo("wc", &log); });
        }));
        std::unique_ptr<mdsim::DispatcherScope> dispatcher;
        if (withDispatcher) {
            dispatcher = std::make_unique<mdsim::DispatcherScope>();
            recordDispatcher(log);
        }
        const COSNameID full((top + ".wb.wc").c_str());
        COSInterface* found = COSPackageI::igetPackageInterface(full, true);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(cosiToPackage(found)->getPackageID().getText(), full.getText());
        std::vector<std::string> expected = { "package:wb", "package:wc" };
        if (withDispatcher) {
            expected = { "dispatcher:" + top + ".wb.wc", "dispatcher:" + top + ".wb", "package:wb",
                "dispatcher:" + top + ".wb.wc", "package:wc" };
        }
        EXPECT_EQ(log.asks, expected);

        // Found in the registry now; the dispatcher is asked once more, until
        // it has been asked with the package present.
        log.asks.clear();
        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(COSPackageI::igetPackage(full), cosiToPackage(found));
        EXPECT_EQ(log.asks,
            withDispatcher ? std::vector<std::string> { "dispatcher:" + std::string(full.getText()) }
                           : std::vector<std::string> {});
        EXPECT_EQ(COSPackageI::igetPackageInterface(COSNameID((top + ".none.wc").c_str()), true), nullptr);
    }
}

// Functions of a package.

TEST_F(PackageLoadingTest, UnknownFunctionGivesAnEmptyListAndEntersNothing)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("fu", &log);
    std::uint32_t const entries = package->getFunctionTable().getCount();
    const MethodsAttributes* attributes = nullptr;
    for (int round = 1; round <= 2; ++round) {
        COSMethodList* list = package->getFunction(COSNameID("none"), &attributes);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->getMethods().hasMoreElements());
        ASSERT_NE(attributes, nullptr);
        EXPECT_EQ(attributes->flags, MethodsAttributes().flags);
        EXPECT_EQ(attributes->definitionCount, 0u);
        EXPECT_EQ(log.asks.size(), static_cast<std::size_t>(round));
    }
    EXPECT_EQ(log.asks.back(), "function:none");
    ASSERT_NE(package->getAnyPublicFunction(COSNameID("none")), nullptr);
    EXPECT_EQ(package->getFunctionTable().getCount(), entries);
}

// Every function of a name is listed under it, the summary follows each one
// added, and removing one rebuilds the record from those that stay.
TEST_F(PackageLoadingTest, FunctionsOfOneNameAreListedTogether)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("ff", &log);
    TestFunction* open = newFunction("f");
    TestFunction* guarded = newFunction("f", kProtectedAccess);
    package->addFunction(open);
    package->addFunction(guarded);
    package->addFunction(newFunction("g"));

    const MethodsAttributes* attributes = nullptr;
    COSMethodList* list = package->getFunction(COSNameID("f"), &attributes);
    EXPECT_EQ(functionNames(list), (std::vector<std::string> { "f", "f" }));
    EXPECT_EQ(cosiToMethod(list->getMethods().nextElement()), open);
    EXPECT_EQ(attributes->definitionCount, 2u);
    EXPECT_FALSE(attributes->flags & MethodsAttributes::kAllPublic);
    EXPECT_TRUE(attributes->flags & MethodsAttributes::kHasProtected);
    EXPECT_EQ(functionNames(package->getFunction(COSNameID("g"))), std::vector<std::string> { "g" });
    EXPECT_TRUE(log.asks.empty());
    EXPECT_EQ(childCount(package->getFunctionList()), 3u);

    package->removeFunction(open);
    EXPECT_EQ(package->getFunction(COSNameID("f"), &attributes), list);
    ASSERT_EQ(functionNames(list).size(), 1u);
    EXPECT_EQ(cosiToMethod(list->getMethods().nextElement()), guarded);
    EXPECT_EQ(attributes->definitionCount, 1u);
    EXPECT_EQ(attributes->publicMethod, nullptr);
    // A function the package does not hold changes nothing.
    package->removeFunction(open);
    package->removeFunction(nullptr);
    EXPECT_EQ(functionNames(list).size(), 1u);
}

// Each of a name's four lists loses the function, its last entry taking the
// place; the record goes with the last function, and a marked one stays.
TEST_F(PackageLoadingTest, RemovedFunctionsLeaveEveryListAndTheLastTheRecord)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("fr", &log);
    TestFunction* a = newFunction("f");
    TestFunction* b = newFunction("f", kProtectedAccess);
    TestFunction* c = newFunction("f");
    TestFunction* d = newFunction("f", kPrivateAccess);
    for (TestFunction* function : { a, b, c, d })
        package->addFunction(function);
    const COSNameID key("f");
    const std::uint32_t entries = package->getFunctionTable().getCount();
    using Lists = std::vector<std::vector<COSMethodInfo*>>;
    auto lists = [&] {
        const MethodData& record = package->getFunctionTable().get(key);
        Lists result;
        for (const COSMethodListI* list : { &record.ownDefinitions, &record.publicDefinitions,
                 &record.publicAndProtectedDefinitions, &record.accessibleDefinitions }) {
            result.emplace_back();
            for (std::size_t i = 0; i < list->size(); ++i)
                result.back().push_back(cosiToMethod(list->at(i)));
        }
        return result;
    };
    ASSERT_EQ(lists(), (Lists { { a, b, c, d }, { a, c }, { a, b, c }, { a, b, c, d } }));

    package->removeFunction(a);
    EXPECT_EQ(lists(), (Lists { { d, b, c }, { c }, { c, b }, { d, b, c } }));
    EXPECT_EQ(package->getFunctionTable().get(key).attributes.publicMethod, c);
    package->removeFunction(c);
    EXPECT_EQ(lists(), (Lists { { d, b }, {}, { b }, { d, b } }));
    EXPECT_EQ(package->getFunctionTable().get(key).attributes.publicMethod, nullptr);
    EXPECT_EQ(package->getFunctionTable().getCount(), entries);

    // A name the package has no record of gets none.
    TestFunction* stranger = newFunction("h");
    package->removeFunction(stranger);
    EXPECT_EQ(package->getFunctionTable().find(COSNameID("h")), nullptr);
    delete stranger;

    // A marked record keeps what it lists.
    package->getFunctionTable().find(key)->value.stale = true;
    package->removeFunction(b);
    package->getFunctionTable().find(key)->value.stale = false;
    EXPECT_EQ(lists(), (Lists { { d, b }, {}, { b }, { d, b } }));

    package->removeFunction(b);
    package->removeFunction(d);
    EXPECT_EQ(package->getFunctionTable().find(key), nullptr);
    EXPECT_EQ(package->getFunctionTable().getCount(), entries - 1);
}

// Any allocation of adding a function may fail: the function is then in no
// record and no list, and it is still alive for the caller to free.
TEST_F(PackageLoadingTest, FailedFunctionAddLeavesTheFunctionTheCallers)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("fa", &log);
    package->addFunction(newFunction("f"));
    COSMethodList* list = package->getFunction(COSNameID("f"));
    bool deleted = false;
    TestFunction* function = nullptr;
    EXPECT_TRUE(failEachAllocationInTurn(
        300, [&] { function = new TestFunction("f", &deleted); }, [&] { package->addFunction(function); },
        [&](long n) {
            EXPECT_FALSE(deleted) << "allocation " << n;
            EXPECT_EQ(functionNames(list).size(), 1u) << "allocation " << n;
            EXPECT_EQ(childCount(package->getFunctionList()), 1u) << "allocation " << n;
            delete function;
            deleted = false;
        }));
    EXPECT_EQ(functionNames(list).size(), 2u);
}

TEST_F(PackageLoadingTest, MissingFunctionIsLoadedByTheDefinitions)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("fl", &log);
    auto* loader = new TestPackageInfo("fl", &log);
    loader->loadFunction = [](COSPackage* p, const char* name) { p->addFunction(newFunction(name)); };
    COSPackage::addPackage(loader);
    const MethodsAttributes* attributes = nullptr;
    COSMethodList* list = package->getFunction(COSNameID("h"), &attributes);
    EXPECT_EQ(functionNames(list), std::vector<std::string> { "h" });
    EXPECT_EQ(attributes->publicMethod, cosiToMethod(list->getMethods().nextElement()));
    EXPECT_EQ(log.asks, (std::vector<std::string> { "function:h", "function:h" }));
    log.asks.clear();
    EXPECT_EQ(package->getFunction(COSNameID("h")), list);
    EXPECT_TRUE(log.asks.empty());
}

// Folder definitions.

class FolderInfo : public MPackageInfo {
public:
    FolderInfo(const char* name, InfoLog* log)
        : MPackageInfo(name)
        , log_(log)
    {
    }
    void attemptToLoadSubPackage(const char* name) override
    {
        log_->asks.push_back(std::string("folder:") + name);
    }
    void loadAllPackages() override { log_->asks.push_back("all packages"); }
    void loadAllClasses() override { log_->asks.push_back("all classes"); }
    void loadAllFunctions() override { log_->asks.push_back("all functions"); }

private:
    InfoLog* log_;
};

TEST_F(PackageLoadingTest, FolderDefinitionsLookForEachLevelOfAName)
{
    InfoLog log;
    COSPackage::addPackage(new FolderInfo("mf", &log));
    COSPackageI* top = COSPackageI::igetPackage(COSNameID("mf"));
    ASSERT_NE(top, nullptr);
    top->addRelativePackage(new FolderInfo("s", &log));
    COSPackageI* plain = addSub(top, "plain", &log);
    EXPECT_NE(top->getMPackageInfo(), nullptr);
    EXPECT_EQ(plain->getMPackageInfo(), nullptr);

    struct Case {
        const char* name;
        std::vector<std::string> asks;
    };
    const Case cases[] = {
        { "mf.s.t.u", { "folder:s", "folder:t" } },
        { "mf.none.t", { "folder:none" } },
        { "mf.plain.t", { "folder:plain" } },
        { "mf", {} },
        { "other.s", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.asks.clear();
        COSPackageI::loadMPackageInfos(COSNameID(c.name));
        EXPECT_EQ(log.asks, c.asks);
    }

    // A package without a folder definition lets the levels above look
    // before its own definitions are asked for a function.
    log.asks.clear();
    plain->getFunction(COSNameID("f"));
    EXPECT_EQ(log.asks, (std::vector<std::string> { "folder:plain", "function:f" }));

    // Listing a kind of member first lets the folder definition enter all it finds, twice; a
    // package without one loads nothing.
    struct Listing {
        COSIterator (COSPackageI::*list)();
        const char* ask;
    };
    for (const Listing& l : { Listing { &COSPackageI::loadAndGetPackages, "all packages" },
             Listing { &COSPackageI::loadAndGetClasses, "all classes" },
             Listing { &COSPackageI::loadAndGetFunctions, "all functions" } }) {
        SCOPED_TRACE(l.ask);
        log.asks.clear();
        (top->*l.list)();
        (plain->*l.list)();
        EXPECT_EQ(log.asks, (std::vector<std::string> { l.ask, l.ask }));
    }
}

TEST_F(PackageLoadingTest, DefinitionKindsDecideWhetherAPackageIsLocked)
{
    COSPackage::addPackage(new MPackageInfo("lockFolder"));
    COSPackage::addPackage(new NamedPackageInfo("lockNamed"));
    COSPackageI* folder = COSPackageI::igetPackage(COSNameID("lockFolder"));
    COSPackageI* named = COSPackageI::igetPackage(COSNameID("lockNamed"));
    ASSERT_TRUE(folder && named);
    EXPECT_STREQ(folder->getDescription(), "lockFolder");
    EXPECT_FALSE(folder->isLocked());
    EXPECT_STREQ(named->getName(), "lockNamed");
    EXPECT_TRUE(named->isLocked());
    folder->addFunction(newFunction("f"));
    EXPECT_TRUE(folder->isLocked());
}

TEST_F(PackageLoadingTest, NamedPackagesAreMadeOnceOnFirstUse)
{
    COSPackageI* mixin = getDovrikMixinPackage();
    ASSERT_NE(mixin, nullptr);
    EXPECT_STREQ(mixin->getPackageID().getText(), "dovrik.mixin");
    EXPECT_EQ(mixin->getParentPackage(), getGlobalPackage("dovrik"));
    EXPECT_EQ(getDovrikMixinPackage(), mixin);
    EXPECT_EQ(mixin->getNumberOfInfos(), 1u);
    EXPECT_TRUE(mixin->isLocked());
    EXPECT_EQ(getSubPackage(nullptr, "mixin"), nullptr);
}

} // namespace
