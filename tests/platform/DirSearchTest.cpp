// Searching one folder for the files of a name.
#include "tests/platform/SearchPathFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kExtensions[] = { ".m", ".p", nullptr };
const char* const kReversed[] = { ".p", ".m", nullptr };

// Every file the search finds, in order.
std::vector<std::string> found(
    const ruDir& folder, const char* name, int caseSensitivity, const char* const* extensions = kExtensions)
{
    const std::unique_ptr<ruDirSearch_tag, void (*)(ruDirSearch_tag*)> search(
        ruCreateDirSearchIterator(folder, name, extensions, true, caseSensitivity), ruDestroySearch);
    std::vector<std::string> files;
    const char* file = nullptr;
    while (ruFindNextFile(search.get(), &file))
        files.emplace_back(file);
    EXPECT_EQ(ruFindNextFile(search.get(), &file), 0) << "a finished search stays finished";
    return files;
}

} // namespace

TEST_F(SearchPathTest, ADirSearchFindsTheNameWithEachExtensionInOneFolderOnly)
{
    const fs::path p1 = makeP1();
    write(p1 / "D.p", "");
    write(p1 / "d.m", "");
    fs::create_directories(p1 / "Dir.m");
    rusim::addpath(p1);
    const ruDir entry = folderOf(p1);
    const ruDir pkg = ruGetPackageDirs(entry, ruDir());

    using Files = std::vector<std::string>;
    EXPECT_EQ(found(entry, "D", kRuCaseExact), (Files { "D.m", "D.p" })) << "in the extensions' order";
    EXPECT_EQ(found(entry, "D", kRuCaseAny), (Files { "D.m", "d.m", "D.p" }));
    EXPECT_EQ(found(entry, "D", kRuCaseExact, kReversed), (Files { "D.p", "D.m" }));
    EXPECT_EQ(found(entry, "Dir", kRuCaseExact), Files {}) << "a folder is no file";
    EXPECT_EQ(found(entry, "E", kRuCaseExact), Files {}) << "a file of a package folder is not the entry's";
    EXPECT_EQ(found(pkg, "E", kRuCaseExact), Files { "E.m" });
    EXPECT_EQ(found(entry, "+pkg/E", kRuCaseExact), Files {}) << "a name never reaches another folder";
    EXPECT_EQ(found(entry, nullptr, kRuCaseExact), Files {});
    EXPECT_EQ(found(entry, "D", kRuCaseExact, nullptr), Files {});
    EXPECT_EQ(found(ruDir(), "D", kRuCaseExact), Files {});

    rusim::rmpath(p1);
    EXPECT_EQ(found(entry, "D", kRuCaseExact), Files {}) << "a folder no longer valid holds nothing";
    EXPECT_EQ(ruFindNextFile(nullptr, nullptr), 0);
    ruDestroySearch(nullptr);
}
