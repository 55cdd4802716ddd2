// Finding the function file of a name in one folder.
#include "tests/platform/SearchPathFixture.h"

#include "dispatcher/Mdispatcher.h"
#include "dispatcher/mdGetFcn.h"

namespace fs = std::filesystem;

TEST_F(SearchPathTest, AFunctionFileIsFoundInItsFolderByTheFirstExtensionThatHasOne)
{
    const fs::path p1 = makeP1();
    write(p1 / "f.m", functionFile("f"));
    write(p1 / "f.p", "");
    write(p1 / "g.p", "");
    rusim::addpath(p1);
    const ruDir entry = folderOf(p1);
    const ruDir pkg = ruGetPackageDirs(entry, ruDir());
    mdsim::DispatcherScope scope;
    const char* const* extensions = scope.dispatcher().get_extensions();

    const auto pathOf = [&](const char* name, const ruDir& folder) -> std::string {
        Mfh_DOVRIK_fn* function = mdGetFcn(name, extensions, folder);
        return function ? function->get_lm()->get_file_path() : "<none>";
    };
    EXPECT_EQ(pathOf("f", entry), (p1 / "f.m").string());
    EXPECT_EQ(mdGetFcn("f", extensions, entry), mdGetFcn("f", extensions, entry)) << "one function a file";
    EXPECT_EQ(pathOf("g", entry), (p1 / "g.p").string());
    EXPECT_EQ(pathOf("E", pkg), (p1 / "+pkg/E.m").string());
    for (const char* missing : { "F", "E", "+pkg/E", "h", "" }) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(pathOf(missing, entry), "<none>");
    }
    EXPECT_EQ(mdGetFcn(nullptr, extensions, entry), nullptr);
    EXPECT_EQ(mdGetFcn("f", extensions, ruDir()), nullptr);
}

TEST_F(SearchPathTest, WithoutADispatcherNoFunctionFileIsFound)
{
    const fs::path p1 = makeP1();
    rusim::addpath(p1);
    const char* const extensions[] = { ".m", nullptr };
    EXPECT_EQ(mdGetFcn("D", extensions, folderOf(p1)), nullptr);
}
