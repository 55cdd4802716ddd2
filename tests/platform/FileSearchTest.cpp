// Finding a file by name over the roots of the search path.
#include "tests/platform/SearchPathFixture.h"

#include "dispatcher/mdSearchFile.h"

namespace fs = std::filesystem;

TEST_F(SearchPathTest, AFileIsSearchedInEveryRootAndTheFirstHitIsReported)
{
    const fs::path p1 = root / "p1";
    const fs::path p2 = root / "p2";
    write(p1 / "tool.p", "");
    write(p2 / "tool.m", "");
    write(p2 / "tool.qeb", "");
    write(p2 / "+pkg/only.m", "");
    rusim::addpath(p1);
    rusim::addpath(p2);
    const char* const extensions[] = { ".m", ".p", nullptr };

    struct Row {
        const char* name;
        int hits;
        fs::path first;
    };
    for (const Row& row : {
             Row { "tool", 2, p1 / "tool.p" },
             Row { "tool.qeb", 1, p2 / "tool.qeb" },
             Row { "only", 0, {} },
             Row { "+pkg/only", 0, {} },
             Row { "", 0, {} },
         }) {
        SCOPED_TRACE(row.name);
        ruDir folder = folderOf(p2);
        std::string full = "stale";
        EXPECT_EQ(row.hits, mdSearchFile(row.name, extensions, ruGetEnvironmentPath(), &folder, &full));
        EXPECT_EQ(row.first.string(), full);
        EXPECT_EQ(row.hits > 0 ? folderOf(row.first.parent_path()) : ruDir(), folder);
    }
    EXPECT_EQ(0, mdSearchFile(nullptr, extensions, ruGetEnvironmentPath(), nullptr, nullptr));
    EXPECT_EQ(0, mdSearchFile("tool", extensions, ruPath(), nullptr, nullptr));
}

TEST_F(SearchPathTest, TheCurrentFolderIsSearchedFirstAndOnlyOnceWhenAlsoOnThePath)
{
    const fs::path p1 = root / "p1";
    const fs::path here = root / "here";
    write(p1 / "tool.m", "");
    write(here / "tool.m", "");
    rusim::addpath(p1);
    rusim::addpath(here);
    rusim::cd(here);
    const char* const extensions[] = { ".m", nullptr };
    ruDir folder;
    std::string full;
    EXPECT_EQ(2, mdSearchFile("tool", extensions, ruGetEnvironmentPath(), &folder, &full));
    EXPECT_EQ((here / "tool.m").string(), full);
    EXPECT_EQ(ruGetCWD(ruGetEnvironmentPath()), folder);
}
