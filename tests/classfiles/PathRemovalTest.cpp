// Folders leaving the search path: the classes whose files they held go or are marked for a
// check, packages lose the folders and what they defined, and go when nothing is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <services/Shutdown.h>

#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/PathCallbacks.h"
#include "dispatcher/LanguageModule.h"
#include "tests/classfiles/PathEventFixture.h"
#include "tests/support/FolderPackages.h"
#include "tests/support/NewProcess.h"

namespace tesk {
namespace {

namespace fs = std::filesystem;
using Folders = std::vector<std::string>;

class PathRemovalTest : public testsupport::PathEventTest { };

TEST_F(PathRemovalTest, AClassWhoseFileLeavesGoesUnlessSomethingKeepsIt)
{
    enum class Hold { Nothing, Object, ObjectAndModule };
    struct Row {
        const char* what;
        Hold hold;
        bool stays;
        bool pending;
    };
    const Row rows[] = {
        { "nothing", Hold::Nothing, false, false },
        { "a live object", Hold::Object, true, true },
        { "a live object, the module held", Hold::ObjectAndModule, true, false },
    };
    classFile("p1/Name.m");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        rusim::addpath(root / "p1");
        COSClassI* const cls = load("Name");
        ASSERT_NE(nullptr, cls);
        MClassLookupEnv& env = omGetMDefinedClassInfo(cls)->getLookupEnv();
        Mlm_DOVRIK_fn* const module = env.getLoadModule();
        COSInterfacePtr object = row.hold != Hold::Nothing ? cls->createInstance() : nullptr;
        if (row.hold == Hold::ObjectAndModule)
            module->incr_ref();

        rusim::rmpath(root / "p1");
        EXPECT_EQ(row.stays, loaded("Name") != nullptr);
        if (row.stays) {
            EXPECT_EQ(row.pending, env.isCheckPending());
        }
        if (row.hold == Hold::ObjectAndModule)
            module->decr_ref();
        object = nullptr;
        COSClassI::removeClass(COSNameID("Name"));
    }
}

// The folder table is asked with the whole path, however long.
TEST_F(PathRemovalTest, AClassInAFolderOfALongPathGoesToo)
{
    fs::path entry = "p1";
    for (char letter = 'a'; letter < 'g'; ++letter)
        entry /= std::string(250, letter);
    classFile((entry / "Name.m").c_str());
    rusim::addpath(root / entry);
    ASSERT_NE(nullptr, load("Name"));
    rusim::rmpath(root / entry);
    EXPECT_EQ(nullptr, loaded("Name"));
}

TEST_F(PathRemovalTest, AClassFolderOfNoLoadedClassErasesTheOlderSystemsClass)
{
    fs::create_directories(root / "p1/@Gone");
    rusim::addpath(root / "p1");
    objectSystem.clearCalls();
    rusim::rmpath(root / "p1");
    EXPECT_EQ(
        std::vector<std::string>({ "eraseOpaqueClass(Gone)" }), objectSystem.callsOf("eraseOpaqueClass"));
}

TEST_F(PathRemovalTest, APackageLosesOnlyTheRemovedEntrysFolderAndGoesWhenNothingKeepsIt)
{
    struct Row {
        const char* what;
        bool secondEntry;
        bool liveClass;
        bool packageStays;
        Folders folders;
    };
    const Row rows[] = {
        { "a function in the one folder", false, false, false, {} },
        { "a class with a live object", false, true, true, {} },
        { "a second entry's folder", true, false, true, { "p2/+pkg" } },
    };
    function("p1/+pkg/f.m");
    function("p2/+pkg/g.m");
    classFile("p1/+pkg/K.m");
    classes.back() = "pkg.K";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        rusim::addpath(root / "p1");
        if (row.secondEntry)
            rusim::addpath(root / "p2");
        ASSERT_EQ("p1/+pkg/f.m", functionFile("pkg", "f"));
        COSInterfacePtr object;
        if (row.liveClass) {
            COSClassI* const k = load("pkg.K");
            ASSERT_NE(nullptr, k);
            object = k->createInstance();
        }

        rusim::rmpath(root / "p1");
        EXPECT_EQ(row.packageStays, package("pkg") != nullptr);
        EXPECT_EQ(row.folders, foldersOf("pkg"));
        if (row.liveClass) {
            ASSERT_NE(nullptr, loaded("pkg.K"));
            EXPECT_TRUE(omGetMDefinedClassInfo(loaded("pkg.K"))->getLookupEnv().isCheckPending());
        }
        if (row.secondEntry) {
            EXPECT_EQ("", functionFile("pkg", "f"));
            EXPECT_EQ("p2/+pkg/g.m", functionFile("pkg", "g"));
            rusim::rmpath(root / "p2");
        }
        object = nullptr;
        COSClassI::removeClass(COSNameID("pkg.K"));
        COSPackage::removePackage(COSNameID("pkg"));
    }
}

TEST_F(PathRemovalTest, NestedPackagesGoInnermostFirst)
{
    function("p1/+outer/+inner/h.m");
    function("p2/+outer/g.m");
    rusim::addpath(root / "p1");
    rusim::addpath(root / "p2");
    ASSERT_NE(nullptr, COSPackageI::igetPackage(COSNameID("outer.inner")));
    ASSERT_EQ("p1/+outer/+inner/h.m", functionFile("outer.inner", "h"));

    rusim::rmpath(root / "p1");
    EXPECT_EQ(nullptr, package("outer.inner"));
    EXPECT_EQ(Folders({ "p2/+outer" }), foldersOf("outer")) << "kept by the other entry's folder";
    rusim::rmpath(root / "p2");
    EXPECT_EQ(nullptr, package("outer"));
}

TEST_F(PathRemovalTest, RemovingTheCurrentFolderTakesItsPackagesAndKeepsItsClasses)
{
    classFile("p1/Name.m");
    function("p1/+pkg/f.m");
    rusim::addpath(root / "p1");
    COSClassI* const cls = load("Name");
    ASSERT_NE(nullptr, cls);
    ASSERT_NE(nullptr, package("pkg"));
    rusim::cd(root / "p1");

    rusim::rmpath(root / "p1");
    EXPECT_EQ(nullptr, package("pkg"));
    ASSERT_EQ(cls, loaded("Name"));
    EXPECT_FALSE(omGetMDefinedClassInfo(cls)->getLookupEnv().isCheckPending());
}

TEST_F(PathRemovalTest, PathEntriesRemovedWhileTerminatingLeaveThePackagesAlone)
{
    testsupport::inNewProcess([this] {
        function("p1/+pkg/f.m");
        function("p2/+pkg/g.m");
        rusim::addpath(root / "p1");
        rusim::addpath(root / "p2");
        ASSERT_EQ(Folders({ "p1/+pkg", "p2/+pkg" }), foldersOf("pkg"));
        removePathFcn(testsupport::folderOnPath(root / "p2"));
        ASSERT_EQ(Folders({ "p1/+pkg" }), foldersOf("pkg")) << "heard before terminating";

        svsim::terminate();
        removePathFcn(testsupport::folderOnPath(root / "p1"));
        EXPECT_EQ(Folders({ "p1/+pkg" }), foldersOf("pkg"));
    });
}

} // namespace
} // namespace tesk
