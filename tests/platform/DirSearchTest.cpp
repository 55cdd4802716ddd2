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

namespace {

// Every file and folder a search finds, in order.
std::vector<std::string> foundFiles(ruDirSearch_tag* made)
{
    const std::unique_ptr<ruDirSearch_tag, void (*)(ruDirSearch_tag*)> search(made, ruDestroySearch);
    std::vector<std::string> files;
    const char* file = nullptr;
    while (ruFindNextFile(search.get(), &file))
        files.emplace_back(file);
    return files;
}

std::vector<ruDir> foundFolders(ruDirSearch_tag* made)
{
    const std::unique_ptr<ruDirSearch_tag, void (*)(ruDirSearch_tag*)> search(made, ruDestroySearch);
    std::vector<ruDir> folders;
    ruDir folder;
    while (ruFindNextDir(search.get(), &folder))
        folders.push_back(folder);
    EXPECT_EQ(ruFindNextDir(search.get(), &folder), 0) << "a finished search stays finished";
    return folders;
}

} // namespace

TEST_F(SearchPathTest, AFolderSearchListsFunctionFilesInNameOrderAndItsPrivateFolderApart)
{
    const fs::path c = root / "p" / "@C";
    for (const char* file : { "foo.p", "C.m", "area.m", "foo.m", "a.b.m", "notes.txt", "private/scale.m" })
        write(c / file, "");
    fs::create_directories(c / "sub.m");
    rusim::addpath(root / "p");
    const ruDir classFolder = ruGetMethodDirs(folderOf(root / "p"), ruDir());

    using Files = std::vector<std::string>;
    EXPECT_EQ(foundFiles(ruCreateDirSearch(classFolder, nullptr, kExtensions, true)),
        (Files { "C.m", "a.b.m", "area.m", "foo.m", "foo.p" }))
        << "one hit per file, folders and other extensions left out";
    EXPECT_EQ(foundFiles(ruCreateDirSearch(classFolder, "", kExtensions, true)).size(), 5u);
    EXPECT_EQ(foundFiles(ruCreatePrivateSearchIterator(classFolder, kExtensions, true)), Files { "scale.m" });
    EXPECT_EQ(foundFiles(ruCreateDirSearch(classFolder, nullptr, nullptr, true)), Files {});
    EXPECT_EQ(foundFiles(ruCreatePrivateSearchIterator(folderOf(root / "p"), kExtensions, true)), Files {})
        << "no private folder";

    rusim::rmpath(root / "p");
    EXPECT_EQ(foundFiles(ruCreateDirSearch(classFolder, nullptr, kExtensions, true)), Files {});
    EXPECT_EQ(foundFiles(ruCreatePrivateSearchIterator(classFolder, kExtensions, true)), Files {});
}

TEST_F(SearchPathTest, ASignedPatternFindsThePackageOrClassFolderOfThatName)
{
    const fs::path p1 = makeP1();
    rusim::addpath(p1);
    const ruDir entry = folderOf(p1);
    const ruDir pkg = ruGetPackageDirs(entry, ruDir());

    const std::vector<ruDir> sub = foundFolders(ruCreateDirSearch(pkg, "+sub", nullptr, true));
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(nameOf(sub[0]), (p1 / "+pkg" / "+sub").string());
    EXPECT_EQ(ruGetDirType(sub[0]), kRuPackageDir);
    const std::vector<ruDir> c = foundFolders(ruCreateDirSearch(pkg, "@C", nullptr, true));
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(ruGetDirType(c[0]), kRuClassDir);
    EXPECT_EQ(foundFiles(ruCreateDirSearch(pkg, "@C", kExtensions, true)), std::vector<std::string> {})
        << "a folder search finds no files";

    struct Case {
        const char* pattern;
        int caseSensitivity;
        std::size_t hits;
    };
    for (const Case& row : { Case { "+pkg", kRuCaseExact, 1 }, Case { "+PKG", kRuCaseExact, 0 },
             Case { "+PKG", kRuCaseAny, 1 }, Case { "@pkg", kRuCaseExact, 0 }, Case { "+", kRuCaseExact, 0 },
             Case { "pkg", kRuCaseExact, 0 }, Case { "+pkg/+sub", kRuCaseExact, 0 } }) {
        EXPECT_EQ(
            foundFolders(ruCreateDirSearchIterator(entry, row.pattern, nullptr, true, row.caseSensitivity))
                .size(),
            row.hits)
            << row.pattern << " " << row.caseSensitivity;
    }
    EXPECT_TRUE(foundFolders(ruCreateDirSearch(entry, "+PKG", nullptr, true)).empty())
        << "letters as written";
    EXPECT_TRUE(foundFolders(ruCreateDirSearch(entry, "+pkg/+sub", nullptr, true)).empty());
    EXPECT_TRUE(foundFolders(ruCreateDirSearch(ruDir(), "+pkg", nullptr, true)).empty());
    EXPECT_EQ(ruFindNextDir(nullptr, nullptr), 0);
}

TEST_F(SearchPathTest, ClassFoldersOfANameAreWalkedInPathOrderOnce)
{
    for (const char* folder : { "a/@C", "b/@D", "c/@C", "c/@c", "d/+p/@C" })
        fs::create_directories(root / folder);
    for (const char* entry : { "c", "b", "a", "d" })
        rusim::addpath(root / entry);

    const auto walk = [](const char* name, int mode) {
        std::vector<std::string> names;
        ruDir folder = ruGetNullDir(ruGetEnvironmentPath());
        while (ruGetDirType(folder = ruGetNextMethodClassDir(folder, name, mode)) != kRuNoDir)
            names.push_back(nameOf(folder));
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(ruGetDirType(ruGetNullDir(ruGetEnvironmentPath())), kRuNoDir);
    EXPECT_EQ(walk("C", kRuClassDirExactCase), (Names { (root / "c/@C").string(), (root / "a/@C").string() }))
        << "entries in path order, none inside a package";
    EXPECT_EQ(walk("C", 0),
        (Names { (root / "c/@C").string(), (root / "c/@c").string(), (root / "a/@C").string() }));
    EXPECT_EQ(walk("E", kRuClassDirExactCase), Names {});
    EXPECT_EQ(walk(nullptr, kRuClassDirExactCase), Names {});

    rusim::cd(root / "a");
    EXPECT_EQ(walk("C", kRuClassDirExactCase), (Names { (root / "a/@C").string(), (root / "c/@C").string() }))
        << "the current folder first, and its entry not again";
}
