// The package registry: removing packages with what they hold, the
// enumeration of every package, and the factories that do nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericPackage.h>
#include <tesk/COSNameID.h>
#include <vq/vq.h>

#include "TestPackageInfo.h"
#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericPackageI.h"
#include "foundation/COSPackageI.h"
#include "foundation/NamedPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/omClearAndRemovePackage.h"
#include "objects/COSInterfaceI.h"

namespace {

using namespace tesk;

using namespace packagetest;

using PackageRegistryTest = packagetest::PackageFixture;

bool registered(const char* name)
{
    return COSPackageI::igetPackageInterface(COSNameID(name), false) != nullptr;
}

// A package leaves with its sub-packages, classes and functions; clearing keeps a locked
// class, but removing the package takes it too, also from a sub-package.
TEST_F(PackageRegistryTest, RemovedPackageTakesItsMembersAlong)
{
    for (bool locked : { false, true }) {
        SCOPED_TRACE(locked ? "locked classes" : "unlocked class");
        InfoLog log;
        COSPackageI* top = addTopLevel("rm", &log);
        COSPackageI* sub = addSub(top, "s", &log);
        bool classDeleted = false;
        top->addClass(new WidgetInfo(&classDeleted, locked));
        bool innerDeleted = !locked;
        if (locked)
            sub->addClass(new WidgetInfo(&innerDeleted, true));
        bool functionDeleted = false;
        top->addFunction(new TestFunction("f", &functionDeleted, false));
        ASSERT_TRUE(COSClassI::igetClass(COSNameID("rm.Widget"), false));

        COSPackage::removePackage(COSNameID("rm"));
        EXPECT_FALSE(registered("rm"));
        EXPECT_FALSE(registered("rm.s"));
        EXPECT_FALSE(COSClassI::igetClass(COSNameID("rm.Widget"), false));
        EXPECT_FALSE(COSClassI::igetClass(COSNameID("rm.s.Widget"), false));
        EXPECT_TRUE(classDeleted);
        EXPECT_TRUE(innerDeleted);
        EXPECT_TRUE(functionDeleted);
        EXPECT_EQ(log.deleted, 2);
        COSPackage::removePackage(COSNameID("rm"));
    }
}

// Clearing takes what is not in use and leaves the rest.
TEST_F(PackageRegistryTest, ClearingLeavesWhatIsInUse)
{
    InfoLog log;
    COSPackageI* top = addTopLevel("cl", &log);
    bool keptDeleted = false;
    bool droppedDeleted = false;
    top->addFunction(new TestFunction("keep", &keptDeleted, true));
    top->addFunction(new TestFunction("drop", &droppedDeleted, false));
    top->addRelativePackage(new TestPackageInfo("busy", &log, true));
    COSPackageI* busy = cosiToPackage(top->igetRelativePackage(COSNameID("busy"), false));
    ASSERT_NE(busy, nullptr);
    busy->addFunction(new TestFunction("inner", nullptr, false));
    addSub(top, "idle", &log);

    EXPECT_TRUE(omClearAndRemovePackage(top, false));
    EXPECT_FALSE(keptDeleted);
    EXPECT_TRUE(droppedDeleted);
    EXPECT_TRUE(top->getFunction(COSNameID("keep"))->getMethods().hasMoreElements());
    EXPECT_FALSE(top->getFunction(COSNameID("drop"))->getMethods().hasMoreElements());
    EXPECT_FALSE(busy->getFunction(COSNameID("inner"))->getMethods().hasMoreElements());
    EXPECT_TRUE(registered("cl.busy"));
    EXPECT_FALSE(registered("cl.idle"));
    EXPECT_TRUE(registered("cl"));
    // What stays is not counted again.
    EXPECT_FALSE(omClearAndRemovePackage(top, false));
    EXPECT_FALSE(omClearAndRemovePackage(nullptr, false));
    // What stayed goes while the flags it reports to are still there.
    COSPackageI::iremovePackage(top);
    EXPECT_TRUE(keptDeleted);
}

// Asked to, clearing names each class of the package kept by its objects,
// but not one that is locked or that a loaded subclass keeps.
TEST_F(PackageRegistryTest, ClearingNamesClassesKeptByTheirObjectsWhenAsked)
{
    struct Case {
        const char* package;
        bool locked;
        bool bySubclass;
        bool named;
    };
    const Case cases[] = {
        { "cwPlain", false, false, true },
        { "cwLocked", true, false, false },
        { "cwSub", false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        InfoLog log;
        COSPackageI* package = addTopLevel(c.package, &log);
        package->addClass(new WidgetInfo(nullptr, c.locked));
        std::string const widgetName = std::string(c.package) + ".Widget";
        COSClassI* widget = COSClassI::igetClass(COSNameID(widgetName.c_str()), false);
        ASSERT_NE(widget, nullptr);
        COSInterfacePtr object;
        if (c.bySubclass) {
            static std::string superclass;
            superclass = widgetName;
            COSGenericClass::createNewGenericClass(
                COSString("CwGadget"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
                    cls->addSuperclass(COSNameID(superclass.c_str()), false, 0, true);
                });
            object = COSClassI::igetClass(COSNameID("CwGadget"), false)->createInstance();
        } else {
            object = widget->createInstance();
        }
        ASSERT_TRUE(object);

        vqsim::clearWarnings();
        EXPECT_FALSE(omClearAndRemovePackage(package, false));
        EXPECT_TRUE(vqsim::warnings().empty());
        EXPECT_FALSE(omClearAndRemovePackage(package, true));
        ASSERT_EQ(vqsim::warnings().size(), c.named ? 1u : 0u);
        if (c.named) {
            EXPECT_EQ(vqsim::warnings()[0].id,
                DOVRIK::legacy_two_part::ClassInstanceExists(widgetName.c_str()).getName());
            EXPECT_NE(vqsim::warnings()[0].text.find(widgetName), std::string::npos);
        }
        EXPECT_EQ(COSClassI::igetClass(COSNameID(widgetName.c_str()), false), widget);
        vqsim::clearWarnings();
    }
}

// A package that is not loaded yet is loaded first, then removed.
TEST_F(PackageRegistryTest, RemovingAnUnloadedPackageLoadsItFirst)
{
    InfoLog log;
    mdsim::DispatcherScope dispatcher;
    // Once asked with the package present, the dispatcher is not asked again. A new package's
    // meta object reaches the package of its class's bases.
    for (const char* present : { "meta", "dovrik.mixin" })
        COSPackageI::igetPackage(COSNameID(present));
    std::vector<std::string> requests;
    mdsim::setLoadModuleHook([&](const char* name) {
        requests.emplace_back(name);
        if (std::string(name) == "late")
            COSPackage::addPackage(new TestPackageInfo("late", &log));
    });
    COSPackage::removePackage(COSNameID("late"));
    EXPECT_EQ(requests, std::vector<std::string> { "late" });
    EXPECT_FALSE(registered("late"));
    EXPECT_EQ(log.deleted, 1);
}

// Sub-packages leave the registry with their parent, also when the parent
// is taken out directly rather than cleared.
TEST_F(PackageRegistryTest, SubPackagesLeaveTheRegistryWithTheirParent)
{
    InfoLog log;
    COSPackageI* top = addTopLevel("gone", &log);
    COSPackageI* sub = addSub(top, "s", &log);
    addSub(sub, "t", &log);
    // A package that is always in use outlives the tree it hung in.
    sub->addRelativePackage(new NamedPackageInfo("u"));
    ASSERT_TRUE(registered("gone.s.u"));
    COSInterfacePtr keptSub(sub->getMetaObject());
    COSPackageI::iremovePackage(top);
    for (const char* name : { "gone", "gone.s", "gone.s.t", "gone.s.u" })
        EXPECT_FALSE(registered(name)) << name;
    EXPECT_EQ(log.deleted, 3);
    keptSub = nullptr;
}

// Nested packages are listed too, and the package just handed out may be
// removed before the walk goes on.
TEST_F(PackageRegistryTest, AllPackagesAreListedAndMayLeaveOnTheWay)
{
    InfoLog log;
    COSPackageI* top = addTopLevel("ea", &log);
    addSub(top, "b", &log);
    addTopLevel("ec", &log);
    addTopLevel("ed", &log);
    std::set<std::string> ours;
    for (COSIterator it = COSPackageI::igetAllPackages(); it.hasMoreElements();) {
        COSInterfacePtr meta = it.nextElement();
        ASSERT_TRUE(meta);
        COSPackageI* package = cosiToPackage(meta);
        std::string const name = package->getPackageID().getText() ? package->getPackageID().getText() : "";
        if (name != "ea" && name != "ea.b" && name != "ec" && name != "ed")
            continue;
        ours.insert(name);
        if (name != "ea")
            COSPackageI::iremovePackage(package);
    }
    EXPECT_EQ(ours, (std::set<std::string> { "ea", "ea.b", "ec", "ed" }));
    EXPECT_FALSE(registered("ea.b"));
    EXPECT_FALSE(registered("ec"));
    EXPECT_FALSE(registered("ed"));

    // One removed before the walk reaches it is passed over.
    addTopLevel("ee", &log);
    COSIterator it = COSPackageI::igetAllPackages();
    COSPackageI::iremovePackage(COSPackageI::igetPackage(COSNameID("ee")));
    while (it.hasMoreElements())
        EXPECT_STRNE(cosiToPackage(it.nextElement())->getPackageID().getText(), "ee");
}

TEST_F(PackageRegistryTest, GenericPackagesAndFactoriesAreNotUsed)
{
    EXPECT_EQ(COSGenericPackage::createNewGenericPackage(COSString("gp"), nullptr), nullptr);
    EXPECT_EQ(COSGenericPackageI::createNewGenericPackage(COSString("gp"), nullptr), nullptr);
    std::uint32_t const count = getTopLevelPackageTable().getCount();
    addPackageAndGlobalClassFactory(nullptr);
    removePackageAndGlobalClassFactory(nullptr);
    EXPECT_EQ(getTopLevelPackageTable().getCount(), count);
    EXPECT_FALSE(registered("gp"));
}

} // namespace
