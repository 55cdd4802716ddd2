// The folders of a package made from package folders: their search order, adding them, and
// finding a function file in them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dispatcher/LanguageModule.h>
#include <dispatcher/LookupCounts.h>
#include <dispatcher/Mdispatcher.h>
#include <dispatcher/mdGetFcn.h>
#include <rulo/ruDirSearch.h>
#include <rulo/rusim.h>

#include "foundation/MPackageInfo.h"
#include "foundation/dirComparator.h"
#include "tests/support/FolderPackages.h"
#include "tests/support/GlobalRegistrations.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace tesk;
using testsupport::folderOnPath;

// Builds package folders on disk in a scratch directory, puts their parents on the simulated path,
// and checks how the folders are ranked, collected and searched. A folder handle is valid only
// while its path entry is there, so the tests take handles after addpath and use rmpath to make
// them stale. Path, current folder and name case are state shared by all tests, which is why they
// are reset around each one.
class PackageFolderTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        rusim::reset();
        ASSERT_FALSE(scratch.path().empty());
    }
    void TearDown() override
    {
        // One test lets names match in any case; exact matching is restored here for those that
        // run after it.
        mdsim::setFunctionNameCase(kRuCaseExact);
        rusim::reset();
        RegistryTest::TearDown();
    }
    std::filesystem::path at(const char* relative) const { return scratch.path() / relative; }
    void write(const char* relative) { scratch.write(relative, ""); }
    // Gives the path entry and the folder's own name without its plus sign, so p1/+pkg reads
    // "p1/pkg" and p1/+pkg/+s reads "p1/s". A handle whose entry has left the path reads "gone".
    std::string folderText(const ruDir& folder) const
    {
        const char* base = ruGetBaseDirName(folder);
        const std::string entry = ruGetBaseDirName(ruGetPathDir(folder));
        return ruIsDirHandleValid(folder) ? entry + "/" + base : "gone";
    }
    std::vector<std::string> texts(const std::vector<ruDir>& folders) const
    {
        std::vector<std::string> out;
        for (const ruDir& folder : folders)
            out.push_back(folderText(folder));
        return out;
    }

    mdsim::DispatcherScope scope;
    testsupport::ScratchFolder scratch { "tesk-pkgfolders-" };
};

TEST_F(PackageFolderTest, ComparatorOrdersByValidityThenPathEntry)
{
    for (const char* file : { "p1/+pkg/+s/a.m", "p2/+pkg/a.m", "p3/+pkg/a.m", "here/+pkg/a.m" })
        write(file);
    for (const char* entry : { "p1", "p2", "p3" })
        rusim::addpath(at(entry));
    rusim::cd(at("here"));
    const ruDir p1 = folderOnPath(at("p1/+pkg"));
    const ruDir p1sub = folderOnPath(at("p1/+pkg/+s"));
    const ruDir p2 = folderOnPath(at("p2/+pkg"));
    const ruDir here = folderOnPath(at("here/+pkg"));
    // The handle has to be taken while p3 is still on the path; removing the entry on the next
    // line is what makes it invalid.
    const ruDir gone = folderOnPath(at("p3/+pkg"));
    rusim::rmpath(at("p3"));
    const ruPath path = ruGetEnvironmentPath();

    // Each pair is compared both ways round. False in both directions means the two rank as equal,
    // which a sort relies on.
    struct Case {
        const char* what;
        ruDir a;
        ruDir b;
        bool aFirst;
        bool bFirst;
    };
    const Case cases[] = {
        { "earlier entry first", p1, p2, true, false },
        { "current folder before every entry", here, p1, true, false },
        { "valid before gone", p2, gone, true, false },
        { "two gone folders are equal", gone, ruDir(), false, false },
        { "one entry's folders are equal", p1, p1sub, false, false },
        { "the same folder", p1, p1, false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.aFirst, dirComparator(c.a, c.b, path)) << c.what;
        EXPECT_EQ(c.bFirst, dirComparator(c.b, c.a, path)) << c.what;
    }
    // Folders of another path than the one asked about are all equal.
    EXPECT_FALSE(dirComparator(p1, p2, ruPath()));
    EXPECT_FALSE(dirComparator(p2, p1, ruPath()));

    // The sort keeps equal folders in their order.
    std::vector<ruDir> folders { gone, p2, p1sub, p1, here };
    // From gone, p2, p1/s, p1/pkg, here the current folder moves to the front and the gone one to
    // the back. p1/s stays ahead of p1/pkg only because it came first in the input.
    sortFolders(folders, path);
    EXPECT_EQ((std::vector<std::string> { "here/pkg", "p1/s", "p1/pkg", "p2/pkg", "gone" }), texts(folders));
}

TEST_F(PackageFolderTest, AddingAFolderCountsEveryAttemptAndSortsLazily)
{
    for (const char* file : { "p1/+pkg/a.m", "p2/+pkg/a.m" })
        write(file);
    rusim::addpath(at("p1"));
    rusim::addpath(at("p2"));
    MPackageInfo info("pkg");
    // p2 goes in before p1, against the path order. A single folder counts as sorted; the next one
    // makes the list unsorted until orderFolders is called.
    info.addFolder(folderOnPath(at("p2/+pkg")));
    EXPECT_TRUE(info.areFoldersSorted());
    info.addFolder(folderOnPath(at("p1/+pkg")));
    info.addFolder(folderOnPath(at("p2/+pkg")));
    // Adding p2 again lists nothing new but is still counted, so three calls give a count of 3 and
    // two folders.
    EXPECT_EQ(3u, info.getFolderChangeCount());
    EXPECT_FALSE(info.areFoldersSorted());
    EXPECT_EQ((std::vector<std::string> { "p2/pkg", "p1/pkg" }), texts(info.getFolders()));

    info.orderFolders();
    EXPECT_TRUE(info.areFoldersSorted());
    EXPECT_EQ((std::vector<std::string> { "p1/pkg", "p2/pkg" }), texts(info.getFolders()));
    // An order holds only for one state of the path, so the generation it was made for is kept
    // with it.
    EXPECT_EQ(Mdispatcher::pDMain->get_path_generation(), info.getPathGeneration());

    // A moved path orders again: p1 now comes after p2.
    rusim::rmpath(at("p1"));
    rusim::addpath(at("p1"));
    // Removing p1 made its first handle stale, and adding it back put it at the end of the path.
    // The new handle is therefore a third folder, listed after p2, while the old one sorts last as
    // "gone".
    info.addFolder(folderOnPath(at("p1/+pkg")));
    info.orderFolders();
    EXPECT_EQ((std::vector<std::string> { "p2/pkg", "p1/pkg", "gone" }), texts(info.getFolders()));
}

TEST_F(PackageFolderTest, ExactLettersWinOverAnEarlierFolderMatchingInAnyCase)
{
    for (const char* file : { "p1/+pkg/Foo.m", "p2/+pkg/foo.m", "p1/+pkg/bar.m", "p2/+pkg/BAR.m" })
        write(file);
    MPackageInfo* info = testsupport::makeFolderPackage("pkg", { at("p1/+pkg"), at("p2/+pkg") });
    // With any case allowed, "foo" matches Foo.m in p1 as well as foo.m in p2. The exact file in
    // the later folder must win; path order decides only when no folder has the exact letters.
    mdsim::setFunctionNameCase(kRuCaseAny);
    struct Case {
        const char* name;
        const char* file;
        const char* folder;
    };
    const Case cases[] = {
        { "foo", "p2/+pkg/foo.m", "p2/pkg" },
        { "Foo", "p1/+pkg/Foo.m", "p1/pkg" },
        { "bar", "p1/+pkg/bar.m", "p1/pkg" },
        // No exact match: the first folder's inexact one.
        { "FOO", "p1/+pkg/Foo.m", "p1/pkg" },
    };
    for (const Case& c : cases) {
        ruDir folder;
        Mlm_DOVRIK_fn* module = info->getValidLoadModule(c.name, &folder);
        ASSERT_NE(nullptr, module) << c.name;
        EXPECT_EQ(at(c.file).string(), module->get_file_path()) << c.name;
        EXPECT_EQ(c.folder, folderText(folder)) << c.name;
    }
    // The folder argument may be null when the caller does not need it.
    EXPECT_EQ(nullptr, info->getValidLoadModule("baz", nullptr));
}

TEST_F(PackageFolderTest, APackageWhoseFoldersAreAllGoneIsFreeAndAsksNothing)
{
    write("p1/+pkg/foo.m");
    write("p2/+pkg/foo.m");
    MPackageInfo* info = testsupport::makeFolderPackage("pkg", { at("p1/+pkg"), at("p2/+pkg") });
    EXPECT_TRUE(info->isLocked());
    // One valid folder is enough to keep the package locked; it becomes free only when p2 goes as
    // well.
    rusim::rmpath(at("p1"));
    EXPECT_TRUE(info->isLocked());
    rusim::rmpath(at("p2"));
    EXPECT_FALSE(info->isLocked());
    // The counter must not move during the next call: with no valid folder left, the answer is
    // null without a search for a file.
    const std::uint64_t lookups = mdsim::functionFileLookups();
    ruDir folder;
    EXPECT_EQ(nullptr, info->getValidLoadModule("foo", &folder));
    EXPECT_EQ(lookups, mdsim::functionFileLookups());
    EXPECT_FALSE(info->isLocked());
}

} // namespace
