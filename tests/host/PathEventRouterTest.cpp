// The path-event router: search-path changes over real folders, as the five path callbacks hear them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <rulo/ruDir.h>
#include <rulo/rusim.h>
#include <tesk/omInitOpaqueTESKInterface.h>

#include "host/PathEventCallbacks.h"

namespace tesk {
namespace {

namespace fs = std::filesystem;

using Log = std::vector<std::string>;

Log gHeard;
std::string gRoot;

std::string nameOf(const ruDir& folder)
{
    char buffer[4096];
    if (!ruGetDirName(folder, buffer, sizeof buffer))
        return "<none>";
    const std::string name = buffer;
    return name.rfind(gRoot, 0) == 0 ? name.substr(gRoot.size()) : name;
}

void hear(const char* callback, const ruDir& folder)
{
    gHeard.push_back(std::string(callback) + " " + nameOf(folder));
}

// Clears its own copy afterwards: the callbacks after it must still get the folder.
void createPackage(ruDir folder)
{
    hear("createPackage", folder);
    folder = nullptr;
}
void addClass(ruDir folder)
{
    hear("addClass", folder);
}
void removePackage(ruDir folder)
{
    hear("removePackage", folder);
    folder = nullptr;
}
void removeClass(ruDir folder)
{
    hear("removeClass", folder);
}
void removePath(ruDir folder)
{
    hear("removePath", folder);
}

class PathEventRouterTest : public testing::Test {
protected:
    void SetUp() override
    {
        rusim::reset();
        std::string pattern = (fs::temp_directory_path() / "router-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        gRoot = root_.string() + "/";
        gHeard.clear();
        previous_
            = setPathEventCallbacks({ createPackage, addClass, removePackage, removeClass, removePath });
    }
    void TearDown() override
    {
        // The search path keeps every registered callback until it is reset.
        rusim::reset();
        setPathEventCallbacks(previous_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    /// Makes the folders below the scratch folder and answers the first one's path.
    fs::path make(std::initializer_list<const char*> folders) const
    {
        for (const char* folder : folders)
            fs::create_directories(root_ / folder);
        return root_ / *folders.begin();
    }

    /// Registers the router from an empty current folder, so that registration itself tells nothing.
    void registerFromAnEmptyFolder()
    {
        rusim::cd(make({ "here" }));
        omRegisterPathInterest(ruGetEnvironmentPath());
        ASSERT_EQ(gHeard, Log {});
    }

    fs::path root_;

private:
    PathEventCallbacks previous_ {};
};

TEST_F(PathEventRouterTest, RegistrationEntersEachPackageFolderOfTheCurrentFolder)
{
    rusim::cd(make({ "cwd", "cwd/+b", "cwd/+a", "cwd/@K", "cwd/plain", "cwd/+a/+inner" }));
    omRegisterPathInterest(ruGetEnvironmentPath());
    EXPECT_EQ(gHeard, (Log { "createPackage cwd/+a", "createPackage cwd/+b" }));
}

TEST_F(PathEventRouterTest, AddedFolderCreatesItsPackagesAndAddsEveryFoldersClasses)
{
    registerFromAnEmptyFolder();
    rusim::addpath(make({ "p1", "p1/+pkg", "p1/@C" }));
    EXPECT_EQ(gHeard, (Log { "addClass p1", "createPackage p1/+pkg", "addClass p1/+pkg", "addClass p1/@C" }));
}

TEST_F(PathEventRouterTest, PathEntryNamedAsAPackageChangesNoPackageOrClass)
{
    registerFromAnEmptyFolder();
    const fs::path entry = make({ "+x", "+x/+pkg", "+x/@C" });
    rusim::addpath(entry);
    EXPECT_EQ(gHeard, Log {});
    // Dropping the entry from the path still reaches the path's own update.
    rusim::rmpath(entry);
    EXPECT_EQ(gHeard, Log { "removePath +x" });
}

TEST_F(PathEventRouterTest, RemovedFolderDropsItsPackagesAndItsClassesUnlessItIsTheCurrentFolder)
{
    registerFromAnEmptyFolder();
    const fs::path p1 = make({ "p1", "p1/+pkg", "p1/@C" });
    rusim::addpath(p1);
    gHeard.clear();
    rusim::rmpath(p1);
    EXPECT_EQ(gHeard,
        (Log { "removeClass p1/@C", "removePackage p1/+pkg", "removeClass p1/+pkg", "removeClass p1",
            "removePath p1" }));

    // Still reached as the current folder, its classes stay; its packages go with the entry.
    rusim::addpath(p1);
    rusim::cd(p1);
    gHeard.clear();
    rusim::rmpath(p1);
    EXPECT_EQ(gHeard, (Log { "removePackage p1/+pkg", "removePath p1" }));

    // For a path entry the rule asks only whether the current folder is on the path at all, not
    // whether it is this entry.
    const fs::path p2 = make({ "p2" });
    rusim::addpath(p1);
    rusim::addpath(p2);
    rusim::cd(p2);
    gHeard.clear();
    rusim::rmpath(p1);
    EXPECT_EQ(gHeard, (Log { "removePackage p1/+pkg", "removePath p1" }));
}

TEST_F(PathEventRouterTest, OtherEventCodesAreIgnored)
{
    rusim::cd(make({ "cwd", "cwd/+a" }));
    const ruDir package = ruGetPackageDirs(ruGetCWD(ruGetEnvironmentPath()), nullptr);
    ASSERT_EQ(ruGetDirType(package), kRuPackageDir);
    for (int event : { -1, 0, 1, 2, 3, 6, 7, 8, 10 })
        routePathEvent(event, package);
    EXPECT_EQ(gHeard, Log {});
    routePathEvent(kRuDirAdded, package);
    EXPECT_EQ(gHeard, (Log { "createPackage cwd/+a", "addClass cwd/+a" }));
}

} // namespace
} // namespace tesk
