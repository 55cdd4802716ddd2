#include "dispatcher/Mdispatcher.h"
#include "dispatcher/MpathContext.h"
#include "tests/platform/SearchPathFixture.h"

namespace fs = std::filesystem;

TEST_F(SearchPathTest, PathContextGivesTheFolderOfAFileOnThePath)
{
    const fs::path p1 = makeP1();
    write(p1 / "plain" / "G.m", classFile("G"));
    write(root / "off" / "F.m", classFile("F"));
    rusim::addpath(p1);
    mdsim::DispatcherScope scope;
    const MpathContext* context = scope.dispatcher().get_pathctxExported();
    ASSERT_NE(context, nullptr);
    const ruDir pkg = context->get_dir("E.m", (p1 / "+pkg" / "E.m").c_str());
    EXPECT_EQ(ruGetDirType(pkg), kRuPackageDir);
    EXPECT_EQ(pkg, ruGetPackageDirs(folderOf(p1), ruDir()));
    EXPECT_EQ(context->get_dir("D.m", (p1 / "D.m").c_str()), folderOf(p1));

    struct Case {
        const char* name;
        fs::path file;
    };
    const Case offPath[] = {
        { "F.m", root / "off" / "F.m" },
        { "G.m", p1 / "plain" / "G.m" },
        { "D.m", p1 / "+pkg" / "E.m" },
        { "D.m", "D.m" },
        { nullptr, p1 / "D.m" },
    };
    for (const Case& c : offPath) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(ruGetDirType(context->get_dir(c.name, c.file.c_str())), kRuNoDir);
    }
    EXPECT_EQ(ruGetDirType(context->get_dir("E.m", nullptr)), kRuNoDir);
}

TEST_F(SearchPathTest, DispatcherHandsOutThePathItsExtensionsAndGeneration)
{
    const fs::path p1 = makeP1();
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    EXPECT_EQ(d.get_path(), ruGetEnvironmentPath());
    const char* const* extensions = d.get_extensions();
    EXPECT_STREQ(extensions[0], ".m");
    EXPECT_STREQ(extensions[1], ".p");
    EXPECT_EQ(extensions[2], nullptr);

    const std::uint32_t before = d.get_path_generation();
    rusim::addpath(p1);
    EXPECT_EQ(d.get_path_generation(), before + 1);
    rusim::cd(p1);
    EXPECT_EQ(d.get_path_generation(), before + 2);
    rusim::rmpath(p1);
    EXPECT_EQ(d.get_path_generation(), before + 3);
}
