// Packages: the package object and its tables, relative lookups, the
// registry of every package of the tree, and the dotted-name splitters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSClassInfo.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>

#include <ut/ut.h>

#include "TestPackageInfo.h"
#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "tests/support/ExpectError.h"
#include "tests/support/NamePrinter.h"

namespace {

using testsupport::expectError;

using namespace tesk;

using namespace packagetest;

std::vector<COSNameID> childClasses(COSInterface* parent)
{
    std::vector<COSNameID> names;
    for (COSInterfacePtr child = parent->getFirstDown(); child; child = child->getRight())
        names.push_back(child->getClass()->getClassID());
    return names;
}

std::int32_t externalCount(COSInterface* object)
{
    return COSInterfaceI::from(object)->getExternalCount();
}

using PackageTest = packagetest::PackageFixture;

TEST_F(PackageTest, TopLevelPackageIsBuiltAndInitialisedOnce)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("pkgA", &log);
    ASSERT_NE(package, nullptr);
    EXPECT_STREQ(package->getPackageID().getText(), "pkgA");
    EXPECT_STREQ(package->getName(), "pkgA");
    EXPECT_STREQ(package->getDescription(), "a test package");
    EXPECT_EQ(package->getParentPackage(), nullptr);
    EXPECT_EQ(log.initialized, std::vector<COSPackage*> { package });

    COSInterface* meta = package->getMetaObject();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->getClass()->getClassID(), COSNameID("meta.package"));
    EXPECT_TRUE(meta->isConstructed());
    EXPECT_EQ(cosiToPackage(meta), package);
    EXPECT_EQ(childClasses(meta),
        (std::vector<COSNameID> {
            "meta.PackageList", "meta.ClassList", "meta.FunctionList", "meta.TypeList" }));
    // The registry's pointer and the reference taken when it was entered.
    EXPECT_EQ(externalCount(meta), 2);

    package->init();
    EXPECT_EQ(log.initialized.size(), 1u);
    EXPECT_EQ(childClasses(meta).size(), 4u);
}

TEST_F(PackageTest, SecondDefinitionJoinsTheExistingPackage)
{
    InfoLog first;
    InfoLog second;
    COSPackageI* package = addTopLevel("pkgJoin", &first);
    std::uint32_t registered = getTopLevelPackageTable().getCount();
    COSPackage::addPackage(new TestPackageInfo("pkgJoin", &second));
    EXPECT_EQ(COSPackageI::igetPackage(COSNameID("pkgJoin")), package);
    EXPECT_EQ(getTopLevelPackageTable().getCount(), registered);
    EXPECT_EQ(package->getNumberOfInfos(), 2u);
    EXPECT_EQ(second.initialized, std::vector<COSPackage*> { package });
    EXPECT_EQ(first.initialized.size(), 1u);
}

TEST_F(PackageTest, SubPackagesAreFoundByRelativeAndFullName)
{
    InfoLog log;
    COSPackageI* p = addTopLevel("p", &log);
    COSPackageI* q = addSub(p, "q", &log);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(COSPackageI::igetPackage(COSNameID("p.q")), q);
    EXPECT_STREQ(q->getPackageID().getText(), "p.q");
    EXPECT_STREQ(q->getName(), "q");
    EXPECT_EQ(q->getParentPackage(), p);

    // Every package of the tree is in the registry, so no walk is needed.
    EXPECT_EQ(COSPackageI::igetPackageInterface(COSNameID("p.q"), false), q->getMetaObject());
    EXPECT_EQ(p->igetRelativePackage(COSNameID("q"), false), q->getMetaObject());
    EXPECT_EQ(p->igetRelativePackage(COSNameID("p.q"), false), q->getMetaObject());
    // A dotted name is taken as complete: one outside p is never found there.
    p->addRelativePackage(new TestPackageInfo("x", &log));
    EXPECT_EQ(p->igetRelativePackage(COSNameID("x.q"), false), nullptr);
    EXPECT_EQ(p->igetRelativePackage(COSNameID("nope"), false), nullptr);
    EXPECT_EQ(p->igetRelativePackage(COSNameID(), false), nullptr);

    std::vector<COSPackageI*> listed;
    for (COSIterator it = p->getPackages(); it.hasMoreElements();)
        listed.push_back(cosiToPackage(it.nextElement()));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], q);
    EXPECT_EQ(listed[1]->getPackageID(), COSNameID("p.x"));

    // A second definition of an existing sub-package joins it.
    p->addRelativePackage(new TestPackageInfo("q", &log));
    EXPECT_EQ(q->getNumberOfInfos(), 2u);
}

TEST_F(PackageTest, EmptyParentNameGivesNoLeadingDot)
{
    InfoLog log;
    COSPackageI* root = addTopLevel("", &log);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->getPackageID().isEmpty());
    COSPackageI* child = addSub(root, "c", &log);
    ASSERT_NE(child, nullptr);
    EXPECT_STREQ(child->getPackageID().getText(), "c");
}

TEST_F(PackageTest, ClassesOfAPackageCarryItsName)
{
    InfoLog log;
    COSPackageI* q = addSub(addTopLevel("pc", &log), "q", &log);
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->isLocked());

    q->addClass(new WidgetInfo());
    COSInterfacePtr meta = q->igetRelativeClass(COSNameID("Widget"), false);
    ASSERT_TRUE(meta);
    COSClassI* widget = cosiToClass(meta);
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->getClassID().getText(), "pc.q.Widget");
    EXPECT_EQ(widget->getPackage(), q);
    EXPECT_EQ(q->igetRelativeClass(COSNameID("pc.q.Widget"), false), meta);
    EXPECT_EQ(COSClassI::igetClass(COSNameID("pc.q.Widget"), false), widget);
    EXPECT_EQ(childClasses(q->getClassList()), std::vector<COSNameID> { "meta.class" });
    EXPECT_TRUE(q->getClasses().hasMoreElements());
    // A package with a class is in use.
    EXPECT_TRUE(q->isLocked());

    // Taking the entry out gives back the package's reference and unlinks the meta object.
    std::int32_t before = externalCount(meta);
    q->removeClassEntry(widget->getClassID());
    EXPECT_EQ(externalCount(meta), before - 1);
    EXPECT_EQ(q->igetRelativeClass(COSNameID("Widget"), false), nullptr);
    EXPECT_FALSE(q->getClasses().hasMoreElements());
    q->removeClassEntry(widget->getClassID());
    EXPECT_EQ(externalCount(meta), before - 1);
}

// A class entered again under its name replaces the earlier class, which
// goes, and whose going leaves the new entry alone.
TEST_F(PackageTest, ClassAddedAgainReplacesTheEarlierOne)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("pcAgain", &log);
    bool firstDeleted = false;
    bool secondDeleted = false;
    package->addClass(new WidgetInfo(&firstDeleted, false));
    auto* second = new WidgetInfo(&secondDeleted, false);
    package->addClass(second);

    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
    COSInterfacePtr meta = package->igetRelativeClass(COSNameID("Widget"), false);
    ASSERT_TRUE(meta);
    EXPECT_EQ(cosiToClass(meta)->getInfo(), second);
    EXPECT_EQ(COSClassI::igetClass(COSNameID("pcAgain.Widget"), false), cosiToClass(meta));
    EXPECT_EQ(childClasses(package->getClassList()), std::vector<COSNameID> { "meta.class" });
    // The package's reference and ours; the class list's link counts nothing.
    EXPECT_EQ(externalCount(meta), 2);
}

TEST_F(PackageTest, LockedWhileADefinitionSaysSoOrMembersExist)
{
    InfoLog log;
    EXPECT_TRUE(addTopLevel("lockedByInfo", &log, true)->isLocked());
    COSPackageI* empty = addTopLevel("emptyPkg", &log);
    EXPECT_FALSE(empty->isLocked());
    addSub(empty, "sub", &log);
    EXPECT_TRUE(empty->isLocked());
}

TEST_F(PackageTest, RemovingATopLevelPackageReleasesBothReferences)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("gone", &log);
    COSInterfacePtr watch(package->getMetaObject());
    EXPECT_EQ(externalCount(watch), 3);
    COSPackageI::iremovePackage(package);
    EXPECT_EQ(externalCount(watch), 1);
    EXPECT_EQ(COSPackageI::igetPackageInterface(COSNameID("gone"), false), nullptr);
    EXPECT_EQ(log.deleted, 0);
    // The last holder takes the meta object, and with it the package and its definition.
    watch = nullptr;
    EXPECT_EQ(log.deleted, 1);
    COSPackageI::iremovePackage(nullptr);
}

TEST_F(PackageTest, RemovingASubPackageTakesItOutOfParentAndRegistry)
{
    InfoLog log;
    COSPackageI* p = addTopLevel("rp", &log);
    COSPackageI* child = addSub(p, "child", &log);
    ASSERT_NE(child, nullptr);
    COSPackageI::iremovePackage(child);
    EXPECT_EQ(COSPackageI::igetPackageInterface(COSNameID("rp.child"), false), nullptr);
    EXPECT_EQ(p->igetRelativePackage(COSNameID("child"), false), nullptr);
    EXPECT_FALSE(p->getPackages().hasMoreElements());
    // Nothing held it but the registry: the package and its definition are gone.
    EXPECT_EQ(log.deleted, 1);
}

// A package entered over another of its name takes the entry, and the
// earlier one gives back both references it was entered with; removing the
// earlier one then leaves the new entry alone.
TEST_F(PackageTest, PackageEnteredOverAnotherTakesItsEntry)
{
    InfoLog log;
    COSPackageI* first = addTopLevel("dup", &log);
    COSInterfacePtr firstMeta(first->getMetaObject());
    COSClassI* packageClass = COSClassI::igetClass(getSchemaPackageClassID(), false);
    COSInterfacePtr secondMeta = packageClass->getInstanceInterface();
    packageClass->allocateInstance(secondMeta);
    auto* second = new COSPackageI(secondMeta, new TestPackageInfo("dup", &log), nullptr);
    COSPackageI::iaddPackage(second);
    ASSERT_EQ(COSPackageI::igetPackage(COSNameID("dup")), second);
    EXPECT_EQ(externalCount(firstMeta), 1);
    EXPECT_EQ(externalCount(secondMeta), 3);

    COSPackageI::iremovePackage(first);
    EXPECT_EQ(COSPackageI::igetPackage(COSNameID("dup")), second);
    EXPECT_EQ(externalCount(secondMeta), 3);
    firstMeta = nullptr;
    EXPECT_EQ(log.deleted, 1);

    // Entered again, a package still holds one explicit reference.
    COSPackageI::iaddPackage(second);
    EXPECT_EQ(externalCount(secondMeta), 3);
    COSPackageI::iremovePackage(second);
    EXPECT_EQ(externalCount(secondMeta), 1);
}

// Every allocation of adding a package may fail: the package is then in no
// table, and its definition is deleted exactly once.
TEST_F(PackageTest, FailedAllocationLeavesNoHalfMadePackage)
{
    InfoLog warm;
    COSPackageI* parent = addTopLevel("warm", &warm);
    addSub(parent, "warmSub", &warm);

    for (bool nested : { false, true }) {
        SCOPED_TRACE(nested ? "sub-package" : "top-level package");
        InfoLog log;
        TestPackageInfo* info = nullptr;
        EXPECT_TRUE(failEachAllocationInTurn(
            500,
            [&] {
                log = InfoLog();
                // The log's own room, so that only the library's allocations fail.
                log.initialized.reserve(1);
                info = new TestPackageInfo("fragile", &log);
            },
            [&] {
                if (nested)
                    parent->addRelativePackage(info);
                else
                    COSPackage::addPackage(info);
            },
            [&](long n) {
                EXPECT_EQ(log.deleted, 1) << "allocation " << n;
                EXPECT_EQ(
                    COSPackageI::igetPackageInterface(COSNameID(nested ? "warm.fragile" : "fragile"), false),
                    nullptr)
                    << "allocation " << n;
                EXPECT_EQ(parent->igetRelativePackage(COSNameID("fragile"), false), nullptr)
                    << "allocation " << n;
            }));
    }
}

// Types of a package.

COSDataType* typeBehind(const COSInterfacePtr& object)
{
    return COSDataTypePtrHelper().getObject(object);
}

TEST_F(PackageTest, PackageTypeIsFoundByItsQualifiedName)
{
    InfoLog log;
    COSPackageI* q = addSub(addTopLevel("tp", &log), "q", &log);
    bool deleted = false;
    auto* type = new sim::TestDataType("C", &deleted);
    q->addType(type);

    COSInterfacePtr object = q->getRelativeType(COSNameID("tp.q.C"));
    ASSERT_TRUE(object);
    EXPECT_EQ(typeBehind(object), type);
    EXPECT_EQ(COSDataTypePtr(object).getID(), COSNameID("tp.q.C"));
    EXPECT_EQ(childClasses(q->getTypeList()), std::vector<COSNameID> { "meta.type" });
    // The repository falls back on the package that the name's prefix names.
    EXPECT_EQ(COSTypeRepository::getType(COSNameID("tp.q.C")), object);
    EXPECT_EQ(COSDataTypePtr("tp.q.C"), object);
    // The table is keyed by qualified names only.
    EXPECT_FALSE(q->getRelativeType(COSNameID("C")));
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID("C")));

    q->removeType(COSDataTypePtr(object));
    EXPECT_FALSE(q->getRelativeType(COSNameID("tp.q.C")));
    EXPECT_FALSE(q->getTypeList()->getFirstDown());
    // The object held the type; the last holder takes both.
    EXPECT_FALSE(deleted);
    object = nullptr;
    EXPECT_TRUE(deleted);
}

TEST_F(PackageTest, GlobalTypeKeepsItsNameAndUnknownPackageFindsNothing)
{
    if (!COSTypeRepository::getType(COSNameID("logical vector")))
        COSTypeRepository::addGlobalType(new sim::TestDataType("logical vector"));
    EXPECT_EQ(COSDataTypePtr("logical vector").getID(), COSNameID("logical vector"));

    EXPECT_EQ(COSPackageI::igetPackage(COSNameID("nopkg")), nullptr);
    COSInterfacePtr none;
    EXPECT_NO_THROW(none = COSTypeRepository::getType(COSNameID("nopkg.C")));
    EXPECT_FALSE(none);
    EXPECT_TRUE(COSDataTypePtr("nopkg.C").getID().isEmpty());
}

// A miss asks the definitions in order with the qualified name, stops at the
// first that supplies the type, and remembers nothing of a failed load.
TEST_F(PackageTest, MissingTypeIsAskedOfEachDefinitionInTurn)
{
    InfoLog first;
    InfoLog second;
    COSPackageI* package = addTopLevel("lt", &first);
    auto* loader = new TestPackageInfo("lt", &second);
    loader->loadType = [](COSPackage* p, const char* name) {
        if (std::string(name) == "lt.T")
            p->addType(new sim::TestDataType("T"));
    };
    COSPackage::addPackage(loader);

    COSInterfacePtr found = package->getRelativeType(COSNameID("lt.T"));
    ASSERT_TRUE(found);
    EXPECT_STREQ(typeBehind(found)->getName(), "T");
    EXPECT_EQ(first.typeLoads, std::vector<std::string> { "lt.T" });
    EXPECT_EQ(second.typeLoads, std::vector<std::string> { "lt.T" });
    EXPECT_EQ(package->getRelativeType(COSNameID("lt.T")), found);
    EXPECT_EQ(first.typeLoads.size(), 1u);

    for (int round = 1; round <= 2; ++round) {
        EXPECT_FALSE(package->getRelativeType(COSNameID("lt.U")));
        EXPECT_EQ(first.typeLoads.size(), 1u + static_cast<unsigned>(round));
        EXPECT_EQ(second.typeLoads.back(), "lt.U");
    }
}

TEST_F(PackageTest, TypeEnteredAgainReplacesTheEarlierOne)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("rt", &log);
    COSPackageI* other = addTopLevel("rtOther", &log);
    bool firstDeleted = false;
    bool secondDeleted = false;
    package->addType(new sim::TestDataType("T", &firstDeleted));
    COSDataTypePtr earlier(package->getRelativeType(COSNameID("rt.T")));
    auto* second = new sim::TestDataType("T", &secondDeleted);
    package->addType(second);

    EXPECT_EQ(typeBehind(package->getRelativeType(COSNameID("rt.T"))), second);
    EXPECT_EQ(childClasses(package->getTypeList()), std::vector<COSNameID> { "meta.type" });
    // The replaced type is no longer the package's: removing it, or asking
    // another package to remove this one, takes nothing out.
    package->removeType(earlier);
    other->addType(new sim::TestDataType("T"));
    COSDataTypePtr othersType(other->getRelativeType(COSNameID("rtOther.T")));
    package->removeType(othersType);
    package->removeType(COSDataTypePtr());
    EXPECT_EQ(typeBehind(package->getRelativeType(COSNameID("rt.T"))), second);
    EXPECT_EQ(other->getRelativeType(COSNameID("rtOther.T")), othersType);

    EXPECT_FALSE(firstDeleted);
    earlier = nullptr;
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
}

TEST_F(PackageTest, RefusedTypeStaysTheCallers)
{
    InfoLog log;
    COSPackageI* package = addTopLevel("ft", &log);
    expectError<InvalidTypeMsgException>(InvalidTypeMsgException::Key().getName(), "'' is not a valid type.",
        [&] { package->addType(nullptr); });

    // Any allocation of adding a type may fail: the type is then in no table
    // and no list, and it is still alive for the caller to free. The type
    // meta-class is built first, so that only adding can fail.
    package->addType(new sim::TestDataType("warm"));
    package->removeType(COSDataTypePtr(package->getRelativeType(COSNameID("ft.warm"))));
    bool deleted = false;
    sim::TestDataType* type = nullptr;
    EXPECT_TRUE(failEachAllocationInTurn(
        200, [&] { type = new sim::TestDataType("F", &deleted); }, [&] { package->addType(type); },
        [&](long n) {
            EXPECT_FALSE(deleted) << "allocation " << n;
            EXPECT_FALSE(package->getRelativeType(COSNameID("ft.F"))) << "allocation " << n;
            EXPECT_FALSE(package->getTypeList()->getFirstDown()) << "allocation " << n;
            delete type;
            deleted = false;
        }));
}

struct PackageIDCase {
    const char* text;
    const char* package; // null: the empty name ID
};

TEST(PackageNameTest, PackageIDIsTheTextBeforeTheLastDot)
{
    const PackageIDCase cases[] = {
        { nullptr, nullptr },
        { "abc", nullptr },
        { "a.b.c", "a.b" },
        { "a.b", "a" },
        { ".x", "" },
        { "a.", "a" },
    };
    for (const PackageIDCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "<null>");
        COSNameID id = COSPackageI::getPackageID(c.text);
        if (!c.package) {
            EXPECT_TRUE(id.isEmpty());
        } else {
            ASSERT_FALSE(id.isEmpty());
            EXPECT_STREQ(id.getText(), c.package);
        }
    }
}

struct SplitCase {
    const char* text;
    const char* package;
    const char* type;
};

TEST(PackageNameTest, PackageAndTypeSplitAtTheLastDot)
{
    const SplitCase cases[] = {
        { nullptr, nullptr, nullptr },
        { "T", nullptr, "T" },
        { "a.b.T", "a.b", "T" },
        { "a.", "a", "" },
    };
    auto expectName = [](const COSNameID& id, const char* expected) {
        if (!expected) {
            EXPECT_TRUE(id.isEmpty());
        } else {
            ASSERT_FALSE(id.isEmpty());
            EXPECT_STREQ(id.getText(), expected);
        }
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "<null>");
        COSNameID package("stale");
        COSNameID type("stale");
        COSPackageI::getPackageAndTypeIDs(c.text, package, type);
        expectName(package, c.package);
        expectName(type, c.type);

        COSNameID method("stale");
        COSNameID className("kept");
        package = COSNameID("stale");
        COSPackageI::getPackageClassAndMethodIDs(c.text, package, className, method);
        expectName(package, c.package);
        expectName(method, c.type);
        EXPECT_STREQ(className.getText(), "kept");
    }
}

} // namespace
