// Packages made from the search path: folders added give their packages folders, the current
// folder's packages are made when the path is first heard, and dotted names have no length limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classfiles/PathCallbacks.h"
#include "foundation/NamedPackages.h"
#include "tests/classfiles/PathEventFixture.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/FolderPackages.h"

namespace tesk {
namespace {

namespace fs = std::filesystem;
using Folders = std::vector<std::string>;

class PathPackagesTest : public testsupport::PathEventTest { };

TEST_F(PathPackagesTest, AddedFoldersGiveTheirPackagesFolders)
{
    function("p1/+pkg/f.m");
    function("p2/+pkg/f.m");
    function("p2/+pkg/g.m");
    rusim::addpath(root / "p1");
    EXPECT_EQ(Folders({ "p1/+pkg" }), foldersOf("pkg"));
    rusim::addpath(root / "p2");
    EXPECT_EQ(Folders({ "p1/+pkg", "p2/+pkg" }), foldersOf("pkg"));
    EXPECT_FALSE(package("pkg")->getMPackageInfo()->areFoldersSorted());
    EXPECT_EQ("p1/+pkg/f.m", functionFile("pkg", "f")) << "the first entry's file wins";
    EXPECT_EQ("p2/+pkg/g.m", functionFile("pkg", "g"));
}

TEST_F(PathPackagesTest, ANestedPackageIsFoundThroughItsParentWhenAskedFor)
{
    function("p3/+outer/+inner/h.m");
    rusim::addpath(root / "p3");
    EXPECT_EQ(Folders({ "p3/+outer" }), foldersOf("outer"));
    EXPECT_EQ(nullptr, package("outer.inner")) << "made only on demand";

    COSPackageI* inner = COSPackageI::igetPackage(COSNameID("outer.inner"));
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ("p3/+outer/+inner/h.m", functionFile("outer.inner", "h"));
}

TEST_F(PathPackagesTest, APackageMadeByCodeGainsAFolderDefinition)
{
    COSPackageI* geo = getGlobalPackage("geo");
    ASSERT_NE(nullptr, geo);
    ASSERT_EQ(nullptr, geo->getMPackageInfo());
    function("p4/+geo/k.m");
    rusim::addpath(root / "p4");
    ASSERT_NE(nullptr, geo->getMPackageInfo());
    EXPECT_STREQ("geo", geo->getMPackageInfo()->getName());
    EXPECT_EQ(Folders({ "p4/+geo" }), foldersOf("geo"));
    EXPECT_EQ("p4/+geo/k.m", functionFile("geo", "k"));
}

TEST_F(PathPackagesTest, TheCurrentFoldersPackagesAreMadeWhenThePathIsFirstHeard)
{
    fs::create_directories(root / "q/+cw");
    fs::create_directories(root / "q/+other");
    rusim::reset();
    rusim::cd(root / "q");
    omRegisterPathInterest(ruGetEnvironmentPath());
    EXPECT_EQ(Folders({ "q/+cw" }), foldersOf("cw"));
    EXPECT_EQ(Folders({ "q/+other" }), foldersOf("other"));
}

TEST_F(PathPackagesTest, APackageFolderGivesItsDottedNameAndLevels)
{
    fs::create_directories(root / "p/+a/+b/+c");
    fs::create_directories(root / "p/@K");
    rusim::addpath(root / "p");
    struct Row {
        const char* folder;
        int levels;
        const char* name;
    };
    const Row rows[] = {
        { "p/+a/+b/+c", 3, "a.b.c" },
        { "p/+a", 1, "a" },
        { "p", 0, "" },
        { "p/@K", 0, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        std::string name = "left over";
        EXPECT_EQ(row.levels, getPackageNameFromDir(testsupport::folderOnPath(root / row.folder), name));
        EXPECT_EQ(row.name, name);
    }
    std::string name = "left over";
    EXPECT_EQ(0, getPackageNameFromDir(ruDir(), name));
    EXPECT_EQ("", name);
}

// Six levels of 250 characters: far past any fixed buffer for a dotted name.
TEST_F(PathPackagesTest, ALongPackageNameIsMadeWhole)
{
    fs::path folder = root / "p";
    std::string dotted;
    for (char letter = 'a'; letter < 'g'; ++letter) {
        const std::string part(250, letter);
        folder /= "+" + part;
        dotted += (dotted.empty() ? "" : ".") + part;
    }
    function((fs::relative(folder, root) / "deep.m").c_str());
    rusim::addpath(root / "p");

    std::string name;
    EXPECT_EQ(6, getPackageNameFromDir(testsupport::folderOnPath(folder), name));
    EXPECT_EQ(dotted, name);
    ASSERT_NE(nullptr, COSPackageI::igetPackage(COSNameID(dotted.c_str())));
    EXPECT_EQ(fs::relative(folder, root).string() + "/deep.m", functionFile(dotted.c_str(), "deep"));
}

TEST_F(PathPackagesTest, APackageThatRunsOutOfMemoryIsLeftAsItWas)
{
    fs::create_directories(root / "p1/+pkg");
    fs::create_directories(root / "p1/+geo");
    rusim::addpath(root / "p1");
    for (const bool madeByCode : { false, true }) {
        const char* const name = madeByCode ? "geo" : "pkg";
        SCOPED_TRACE(name);
        const ruDir folder = testsupport::folderOnPath(root / "p1" / (std::string("+") + name));
        const bool made = testsupport::failEachAllocationInTurn(
            200,
            [&] {
                COSPackage::removePackage(COSNameID(name));
                if (madeByCode)
                    getGlobalPackage(name);
            },
            [&] { createPackageFcn(folder); },
            [&](long n) {
                COSPackageI* const pkg = package(name);
                EXPECT_EQ(madeByCode, pkg != nullptr) << "allocation " << n;
                EXPECT_TRUE(!pkg || !pkg->getMPackageInfo()) << "allocation " << n;
            });
        ASSERT_TRUE(made);
        EXPECT_EQ(Folders({ std::string("p1/+") + name }), foldersOf(name));
    }
}

} // namespace
} // namespace tesk
