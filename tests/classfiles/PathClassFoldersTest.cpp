// Class folders added to the path for a loaded class-file class: one that holds another copy of
// the class file makes the class look again, any other only counts.
#include <gtest/gtest.h>

#include <cstdint>

#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "dispatcher/LanguageModule.h"
#include "tests/classfiles/PathEventFixture.h"

namespace tesk {
namespace {

class PathClassFoldersTest : public testsupport::PathEventTest { };

TEST_F(PathClassFoldersTest, AClassFolderWithTheClassFileResetsTheClassOthersCount)
{
    struct Row {
        const char* what;
        const char* added;
        bool moduleHeld;
        std::uint64_t folderCountRise;
        bool pending;
    };
    const Row rows[] = {
        { "a folder with another of its functions", "extra/@C/extra.m", false, 1, false },
        { "a folder with its class file", "again/@C/C.m", false, 0, true },
        { "a folder with its class file, the module held", "again/@C/C.m", true, 0, false },
        { "a plain folder with its class file", "plain/C.m", false, 0, false },
    };
    classFile("p1/@C/C.m");
    rusim::addpath(root / "p1");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COSClassI* const c = load("C");
        ASSERT_NE(nullptr, c);
        MClassLookupEnv& env = omGetMDefinedClassInfo(c)->getLookupEnv();
        ASSERT_FALSE(env.isCheckPending());
        Mlm_DOVRIK_fn* const module = env.getLoadModule();
        if (row.moduleHeld)
            module->incr_ref();
        const auto folders = env.getClassFolderCount();
        write(row.added,
            std::string(row.added).ends_with("C.m") ? "classdef C\nend\n" : "function extra\nend\n");
        const std::filesystem::path entry = root / std::filesystem::path(row.added).begin()->string();
        rusim::addpath(entry);

        EXPECT_EQ(folders + row.folderCountRise, env.getClassFolderCount());
        EXPECT_EQ(row.pending, env.isCheckPending());
        if (row.moduleHeld)
            module->decr_ref();
        rusim::rmpath(entry);
        COSClassI::removeClass(COSNameID("C"));
    }
}

} // namespace
} // namespace tesk
