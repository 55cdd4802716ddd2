// Clearing classes through the object-array interface: what goes, what stays and is named, the
// rounds that free what a cleared class held, packages, and the test for package functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSJITInterface.h>
#include <tesk/COSMethodList.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>
#include <vq/vqOpaque.h>

#include "classes/COSClassI.h"
#include "foundation/COSPackageI.h"
#include "tests/classfiles/ScratchClassFileTest.h"
#include "tests/support/CountingAccelerator.h"
#include "tests/support/FolderPackages.h"

namespace tesk {
namespace {

using testsupport::CountingAccelerator;

/// The table the "TESK" kind was registered with.
const vqOpaqueInterface& table()
{
    vqArray_tag* probe = omCreateTESKEmpty(COSNameID());
    const vqOpaqueInterface* registered = vqOpaqueKindTable(vqGetSubclass(probe));
    vqDestroyArray(probe);
    return *registered;
}

std::string plainClass(const std::string& name)
{
    // There is no Constant, so a class of this text holds no object of another and can go as soon
    // as nothing holds it.
    return "classdef " + name + "\n    properties\n        p\n    end\nend\n";
}

/// A class whose Constant property holds an object of the held class.
std::string holdingClass(const std::string& name, const std::string& held)
{
    // The value is a constructor call, so loading the holder also loads the held class and leaves
    // it with a live object that goes when the holder goes.
    return "classdef " + name + "\n    properties (Constant)\n        Held = " + held + "()\n    end\nend\n";
}

std::string instanceExists(const std::string& name)
{
    return DOVRIK::legacy_two_part::ClassInstanceExists(name.c_str()).getName();
}

class ClearClassesTest : public testsupport::ScratchClassFileTest {
protected:
    void SetUp() override
    {
        ScratchClassFileTest::SetUp();
        // A pointer to a member is handed out, so TearDown must withdraw it before the fixture is
        // destroyed.
        COSJITInterface::registerCOSJITInterface(&accelerator);
    }
    void TearDown() override
    {
        COSJITInterface::deregisterCOSJITInterface();
        ScratchClassFileTest::TearDown();
    }

    /// One clear through the registered slot; the accelerator hears of it once.
    void clear()
    {
        // Counting starts afresh for this clear, so one notice is expected however many rounds the
        // clear needs.
        accelerator.notices = 0;
        table().clearClasses();
        EXPECT_EQ(accelerator.notices, 1);
    }
    static bool loaded(const std::string& name)
    {
        // With false the lookup does not load; otherwise asking would bring a cleared class back
        // from its file on the path.
        return COSClassI::igetClass(COSNameID(name.c_str()), false);
    }
    static std::vector<std::string> warningIDs()
    {
        std::vector<std::string> ids;
        for (const vqsim::Warning& warning : vqsim::warnings())
            ids.push_back(warning.id);
        return ids;
    }

    CountingAccelerator accelerator;
};

TEST_F(ClearClassesTest, AClassHeldOnlyByItsOwnConstantGoes)
{
    writeClass("Selfish", holdingClass("Selfish", "Selfish"));
    COSClassI* const cls = load("Selfish");
    ASSERT_NE(cls, nullptr);
    // Without this check the test would prove nothing: the class must have an instance, held by
    // its own Constant, before its removal means something.
    ASSERT_GT(cls->getInstanceCount(), 0u) << "the Constant's object was made";

    clear();
    EXPECT_FALSE(loaded("Selfish"));
    EXPECT_TRUE(vqsim::warnings().empty());
}

// The warning comes once, from the final pass, however many rounds went before it.
TEST_F(ClearClassesTest, AClassWithAnObjectElsewhereStaysAndIsNamedOnce)
{
    writeClass("Kept", plainClass("Kept"));
    writeClass("Free", plainClass("Free"));
    // Free has an object too, but it hangs on Holder's Constant. Once Holder goes, Free can go,
    // while the object of Kept is held by the test and keeps its class.
    writeClass("Holder", holdingClass("Holder", "Free"));
    COSClassI* const kept = load("Kept");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(load("Holder"), nullptr);
    COSInterfacePtr object = kept->createInstance();

    clear();
    EXPECT_TRUE(loaded("Kept"));
    EXPECT_FALSE(loaded("Holder"));
    EXPECT_FALSE(loaded("Free"));
    EXPECT_EQ(warningIDs(), std::vector<std::string> { instanceExists("Kept") });
    ASSERT_EQ(vqsim::warnings().size(), 1u);
    EXPECT_EQ(vqsim::warnings()[0].text, "Cannot clear class 'Kept': objects of the class exist.");

    // A class kept is whole: its objects still work, and it goes once they do.
    object = nullptr;
    vqsim::clearWarnings();
    clear();
    EXPECT_FALSE(loaded("Kept"));
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(ClearClassesTest, ALockedClassIsNeitherDestroyedNorNamed)
{
    writeClass("Locked", plainClass("Locked"));
    COSClassI* const cls = load("Locked");
    ASSERT_NE(cls, nullptr);
    COSInterfacePtr object = cls->createInstance();
    // The order matters: the object is released in the second pass and not made again. The lock is
    // then the sole reason the class stays, and the unlocked clear at the end removes it.
    for (bool withObject : { true, false }) {
        SCOPED_TRACE(withObject ? "with an object" : "without objects");
        if (!withObject)
            object = nullptr;
        omLockClass(cls);
        clear();
        omUnlockClass(cls);
        EXPECT_TRUE(loaded("Locked"));
        EXPECT_TRUE(vqsim::warnings().empty());
    }
    clear();
    EXPECT_FALSE(loaded("Locked"));
}

// Every assignment of the names to the roles, so that the registry meets the classes in every
// order: a class freed only when another goes is cleared in a later round, without a warning.
TEST_F(ClearClassesTest, ClassesHeldByConstantsOfClearedClassesGoInLaterRounds)
{
    struct Row {
        const char* what;
        std::vector<std::string> roles; // holder first; each holds the next
    };
    std::vector<Row> rows;
    for (std::array<const char*, 2> pair : { std::array { "Xa", "Yb" }, std::array { "Yb", "Xa" } })
        rows.push_back({ "pair", { pair[0], pair[1] } });
    // The names have to start in ascending order, since next_permutation stops after the last
    // ordering: from here it gives all six, and with the two pairs there are eight rows.
    std::array<std::string, 3> names { "Ca", "Cb", "Cc" };
    do
        rows.push_back({ "chain", { names.begin(), names.end() } });
    while (std::next_permutation(names.begin(), names.end()));

    for (const Row& row : rows) {
        std::string trace = row.what;
        for (const std::string& name : row.roles)
            trace += " " + name;
        SCOPED_TRACE(trace);
        // For Ca, Cb, Cc this makes Ca hold Cb and Cb hold Cc; the last is plain. Loading the
        // first alone then loads the whole chain, and at first just Ca has no object in its way.
        for (std::size_t i = 0; i + 1 < row.roles.size(); ++i)
            writeClass(row.roles[i], holdingClass(row.roles[i], row.roles[i + 1]));
        writeClass(row.roles.back(), plainClass(row.roles.back()));
        ASSERT_NE(load(row.roles.front()), nullptr);
        for (const std::string& name : row.roles)
            ASSERT_TRUE(loaded(name));

        clear();
        for (const std::string& name : row.roles)
            EXPECT_FALSE(loaded(name)) << name;
        EXPECT_TRUE(vqsim::warnings().empty());
        vqsim::clearWarnings();
    }
}

// Only the class of the object is named: its superclass stays for it too.
TEST_F(ClearClassesTest, ASuperclassKeptThroughASubclassObjectIsNotNamed)
{
    writeClass("Base", plainClass("Base"));
    writeClass("Derived", "classdef Derived < Base\nend\n");
    // Loading Derived brings in Base as well. The object keeps both classes, but the one warning
    // is for Derived.
    COSClassI* const derived = load("Derived");
    ASSERT_NE(derived, nullptr);
    COSInterfacePtr object = derived->createInstance();

    clear();
    EXPECT_TRUE(loaded("Base"));
    EXPECT_TRUE(loaded("Derived"));
    EXPECT_EQ(warningIDs(), std::vector<std::string> { instanceExists("Derived") });
}

class ClearPackagesTest : public ClearClassesTest {
protected:
    void SetUp() override
    {
        ClearClassesTest::SetUp();
        write("pkgs/+pkg/f.m", "function f\nend\n");
        // The file says K, and the class is still pkg.K: the package comes from the folder name.
        write("pkgs/+pkg/K.m", plainClass("K"));
        entry = root / "pkgs";
        testsupport::makeFolderPackage("pkg", { entry / "+pkg" });
    }
    static COSPackageI* package() { return COSPackageI::igetPackage(COSNameID("pkg")); }
    static bool hasFunction(COSPackageI* package, const char* name)
    {
        // An entry alone does not count: it must also have definitions of its own.
        return package->getFunctionTable().find(COSNameID(name)) != nullptr
            && package->getFunctionTable().find(COSNameID(name))->value.ownDefinitions.size() > 0;
    }

    std::filesystem::path entry;
};

TEST_F(ClearPackagesTest, APackageLosesWhatIsNotInUseAndStaysWhileItsFolderIsOnThePath)
{
    COSPackageI* const pkg = package();
    ASSERT_NE(pkg, nullptr);
    // Makes sure f is found before the clear; otherwise its absence afterwards would show nothing.
    ASSERT_TRUE(pkg->getFunction(COSNameID("f"))->getMethods().hasMoreElements());
    ASSERT_NE(load("pkg.K"), nullptr);

    clear();
    EXPECT_FALSE(loaded("pkg.K"));
    // Comparing the meta object shows that the same package is still there, not a new one made by
    // the lookup, which passes false.
    ASSERT_EQ(COSPackageI::igetPackageInterface(COSNameID("pkg"), false), pkg->getMetaObject());
    EXPECT_FALSE(hasFunction(pkg, "f"));
    EXPECT_TRUE(vqsim::warnings().empty());

    // With the folder off the path the next clear removes the package, so pkg must not be used
    // from here on.
    rusim::rmpath(entry);
    clear();
    EXPECT_EQ(COSPackageI::igetPackageInterface(COSNameID("pkg"), false), nullptr);
}

TEST_F(ClearPackagesTest, AClassOfAPackageWithAnObjectIsNamedInTheFinalPass)
{
    COSClassI* const cls = load("pkg.K");
    ASSERT_NE(cls, nullptr);
    COSInterfacePtr object = cls->createInstance();

    clear();
    EXPECT_TRUE(loaded("pkg.K"));
    EXPECT_EQ(warningIDs(), std::vector<std::string> { instanceExists("pkg.K") });
}

TEST_F(ClearPackagesTest, PackageFunctionsAreToldFromClassesAndPlainNames)
{
    ASSERT_NE(load("pkg.K"), nullptr);
    struct Row {
        const char* name;
        bool function;
    };
    // Beside the one function stand a class, a name without a file, a function without its
    // package, an unknown package, an empty part on either side of the dot, and no name at all.
    const Row rows[] = {
        { "pkg.f", true },
        { "pkg.K", false },
        { "pkg.g", false },
        { "f", false },
        { "nopkg.f", false },
        { "pkg.", false },
        { ".f", false },
        { "", false },
        { nullptr, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name ? row.name : "null");
        EXPECT_EQ(omIsPackageFunction(row.name), row.function);
    }
}

} // namespace
} // namespace tesk
