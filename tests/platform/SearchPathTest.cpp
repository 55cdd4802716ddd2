#include "tests/platform/SearchPathFixture.h"
#include "tests/support/ExpectError.h"
#include "vq/vqError.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;
using testsupport::expectError;

namespace {

const char* const kExtensions[] = { ".m", ".p", nullptr };

struct Event {
    int code;
    std::string folder;
    bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* os)
{
    *os << "(" << e.code << ", " << e.folder << ")";
}

std::optional<std::string> classFileOf(const char* name)
{
    char buffer[1281];
    if (!ruGetClassFile(ruGetEnvironmentPath(), name, buffer, sizeof buffer, kExtensions)) {
        EXPECT_STREQ(buffer, "");
        return std::nullopt;
    }
    return std::string(buffer);
}

using Stamp = std::unique_ptr<ruTimeStamp_tag, void (*)(ruTimeStamp_tag*)>;
Stamp newStamp()
{
    return Stamp(ruCreateTimeStamp(), ruDestroyTimeStamp);
}

} // namespace

TEST_F(SearchPathTest, FoldersOfAnEntryHaveKindsNamesParentsAndTheirEntry)
{
    const fs::path p1 = makeP1();
    rusim::addpath(p1);
    const ruDir entry = folderOf(p1);
    const ruDir pkg = ruGetPackageDirs(entry, ruDir());
    const ruDir sub = ruGetPackageDirs(pkg, ruDir());
    const ruDir cls = ruGetMethodDirs(pkg, ruDir());

    struct Case {
        const ruDir& folder;
        int kind;
        const char* baseName;
        fs::path path;
    };
    const Case cases[] = {
        { entry, kRuOrdinaryDir, "p1", p1 },
        { pkg, kRuPackageDir, "pkg", p1 / "+pkg" },
        { sub, kRuPackageDir, "sub", p1 / "+pkg" / "+sub" },
        { cls, kRuClassDir, "C", p1 / "+pkg" / "@C" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseName);
        EXPECT_TRUE(ruIsDirHandleValid(c.folder));
        EXPECT_EQ(ruGetDirType(c.folder), c.kind);
        EXPECT_STREQ(ruGetBaseDirName(c.folder), c.baseName);
        EXPECT_EQ(nameOf(c.folder), c.path.string());
        EXPECT_EQ(ruGetPathDir(c.folder), entry);
        EXPECT_EQ(ruGetPathOfDir(c.folder), ruGetEnvironmentPath());
    }
    EXPECT_EQ(ruGetParentDir(cls), pkg);
    EXPECT_EQ(ruGetParentDir(pkg), entry);
    EXPECT_EQ(ruGetDirType(ruGetParentDir(entry)), kRuNoDir);

    // Each walk ends with no folder; the folder itself as previous starts it too.
    EXPECT_EQ(ruGetDirType(ruGetPackageDirs(entry, pkg)), kRuNoDir);
    EXPECT_EQ(ruGetPackageDirs(entry, entry), pkg);
    EXPECT_EQ(ruGetDirType(ruGetMethodDirs(pkg, cls)), kRuNoDir);
    EXPECT_EQ(ruGetDirType(ruGetMethodDirs(entry, ruDir())), kRuNoDir);
    EXPECT_EQ(ruGetDirType(ruGetPackageDirs(cls, ruDir())), kRuNoDir);
    EXPECT_EQ(ruGetDirType(ruDir()), kRuNoDir);
    EXPECT_STREQ(ruGetBaseDirName(ruDir()), "");
}

TEST_F(SearchPathTest, OnlySignedFoldersBelowAnEntryArePackagesOrClasses)
{
    // An entry is ordinary whatever its name; a plain folder, a bare sign and anything below a
    // class folder are no package or class folders.
    const fs::path entryPath = root / "+odd";
    fs::create_directories(entryPath / "plain" / "+hidden");
    fs::create_directories(entryPath / "+");
    fs::create_directories(entryPath / "@K" / "+inner");
    write(entryPath / "+notAFolder", "");
    rusim::addpath(entryPath);
    const ruDir entry = folderOf(entryPath);
    EXPECT_EQ(ruGetDirType(entry), kRuOrdinaryDir);
    EXPECT_STREQ(ruGetBaseDirName(entry), "+odd");
    EXPECT_EQ(ruGetDirType(ruGetPackageDirs(entry, ruDir())), kRuNoDir);
    const ruDir k = ruGetMethodDirs(entry, ruDir());
    EXPECT_STREQ(ruGetBaseDirName(k), "K");
    EXPECT_EQ(ruGetDirType(ruGetPackageDirs(k, ruDir())), kRuNoDir);
    EXPECT_EQ(ruGetDirType(folderOf(entryPath / "plain")), kRuNoDir);
}

TEST_F(SearchPathTest, ClassFilesAreFoundInPathOrderWhenTheTestAccepts)
{
    const fs::path p1 = makeP1();
    rusim::addpath(p1);
    EXPECT_EQ(classFileOf("pkg.C"), std::nullopt) << "no test installed, no file counts";
    EXPECT_FALSE(ruDoesClassFileExist(ruGetEnvironmentPath(), "D", kExtensions));

    ruSetIsClassFcn(firstWordIsClassdef);
    struct Case {
        const char* name;
        std::optional<fs::path> file;
    };
    const Case cases[] = {
        { "pkg.C", p1 / "+pkg" / "@C" / "C.m" },
        { "pkg.E", p1 / "+pkg" / "E.m" },
        { "D", p1 / "D.m" },
        { "C", std::nullopt },
        { "pkg", std::nullopt },
        { "pkg.sub.E", std::nullopt },
        { "sub.E", std::nullopt },
        { "", std::nullopt },
        { nullptr, std::nullopt },
        { "pkg..E", std::nullopt },
        { ".D", std::nullopt },
        { "+pkg/E", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        const auto expected = c.file ? std::optional<std::string>(c.file->string()) : std::nullopt;
        EXPECT_EQ(classFileOf(c.name), expected);
        EXPECT_EQ(ruDoesClassFileExist(ruGetEnvironmentPath(), c.name, kExtensions), c.file.has_value());
    }

    // A later entry's file: shadowed by a class file, found past a function file.
    const fs::path p2 = root / "p2";
    write(p2 / "D.m", classFile("D"));
    rusim::addpath(p2);
    EXPECT_EQ(classFileOf("D"), (p1 / "D.m").string());
    write(p1 / "D.m", functionFile("D"));
    EXPECT_EQ(classFileOf("D"), (p2 / "D.m").string());
    rusim::rmpath(p2);
    EXPECT_EQ(classFileOf("D"), std::nullopt);

    // The current folder comes first.
    const fs::path q = root / "q";
    write(q / "+pkg" / "E.m", classFile("E"));
    rusim::cd(q);
    EXPECT_EQ(classFileOf("pkg.E"), (q / "+pkg" / "E.m").string());
}

TEST_F(SearchPathTest, ClassFolderComesBeforeAPlainFileAndExtensionsInTheirOrder)
{
    const fs::path p1 = makeP1();
    write(p1 / "+pkg" / "C.m", classFile("C"));
    write(p1 / "+pkg" / "@C" / "C.p", classFile("C"));
    write(p1 / "F.p", classFile("F"));
    rusim::addpath(p1);
    ruSetIsClassFcn(firstWordIsClassdef);
    EXPECT_EQ(classFileOf("pkg.C"), (p1 / "+pkg" / "@C" / "C.m").string());
    fs::remove(p1 / "+pkg" / "@C" / "C.m");
    EXPECT_EQ(classFileOf("pkg.C"), (p1 / "+pkg" / "@C" / "C.p").string());
    EXPECT_EQ(classFileOf("F"), (p1 / "F.p").string());
    write(p1 / "F.m", classFile("F"));
    EXPECT_EQ(classFileOf("F"), (p1 / "F.m").string());
    const char* const mOnly[] = { ".m", nullptr };
    EXPECT_FALSE(ruDoesClassFileExist(ruGetEnvironmentPath(), "pkg.C", nullptr));
    fs::remove(p1 / "F.m");
    EXPECT_FALSE(ruDoesClassFileExist(ruGetEnvironmentPath(), "F", mOnly));
}

TEST_F(SearchPathTest, IsFileClassdefAsksTheTestAboutAFileOfTheFolder)
{
    const fs::path p1 = makeP1();
    write(p1 / "+pkg" / "f.m", functionFile("f"));
    rusim::addpath(p1);
    const ruDir pkg = ruGetPackageDirs(folderOf(p1), ruDir());
    const fs::path e = p1 / "+pkg" / "E.m";
    EXPECT_FALSE(ruIsFileClassdef(pkg, e.c_str(), ".m")) << "no test installed";
    ruSetIsClassFcn(firstWordIsClassdef);
    EXPECT_TRUE(ruIsFileClassdef(pkg, e.c_str(), ".m"));
    EXPECT_FALSE(ruIsFileClassdef(pkg, (p1 / "+pkg" / "f.m").c_str(), ".m"));
    EXPECT_FALSE(ruIsFileClassdef(pkg, e.c_str(), ".p"));
    EXPECT_FALSE(ruIsFileClassdef(folderOf(p1), e.c_str(), ".m"));
    EXPECT_FALSE(ruIsFileClassdef(pkg, (p1 / "+pkg" / "Missing.m").c_str(), ".m"));
    EXPECT_FALSE(ruIsFileClassdef(ruDir(), e.c_str(), ".m"));
    EXPECT_FALSE(ruIsFileClassdef(pkg, nullptr, ".m"));
}

TEST_F(SearchPathTest, AddAndRemoveTellTheFoldersInOrderWhileTheyAnswer)
{
    const fs::path p1 = makeP1();
    const fs::path pkg = p1 / "+pkg";
    std::vector<Event> events;
    std::vector<ruDir> heard;
    ruRegisterPathInterest(ruGetEnvironmentPath(), [&](int code, ruDir folder) {
        events.push_back({ code, nameOf(folder) });
        heard.push_back(folder);
        EXPECT_NE(ruGetDirType(folder), kRuNoDir);
        EXPECT_EQ(nameOf(ruGetPathDir(folder)), p1.string());
    });
    const std::uint32_t before = ruGetPathChangeCount(ruGetEnvironmentPath());

    rusim::addpath(p1);
    EXPECT_EQ(events,
        (std::vector<Event> { { 5, p1.string() }, { 5, pkg.string() }, { 5, (pkg / "+sub").string() },
            { 5, (pkg / "@C").string() } }));
    EXPECT_EQ(ruGetPathChangeCount(ruGetEnvironmentPath()), before + 1);
    events.clear();
    rusim::addpath(root / "." / "p1" / "");
    EXPECT_TRUE(events.empty()) << "already on the path";

    rusim::rmpath(p1);
    EXPECT_EQ(events,
        (std::vector<Event> { { 4, (pkg / "@C").string() }, { 4, (pkg / "+sub").string() },
            { 4, pkg.string() }, { 4, p1.string() }, { 9, p1.string() } }));
    EXPECT_EQ(ruGetPathChangeCount(ruGetEnvironmentPath()), before + 2);
    for (const ruDir& folder : heard) {
        EXPECT_FALSE(ruIsDirHandleValid(folder));
        EXPECT_EQ(ruGetDirType(folder), kRuNoDir);
        EXPECT_EQ(ruGetDirType(ruGetPathDir(folder)), kRuNoDir);
        EXPECT_EQ(nameOf(folder), "<none>");
    }
}

TEST_F(SearchPathTest, ACallbackErrorReachesTheCallerAfterEveryCallbackHeard)
{
    const fs::path p1 = makeP1();
    int heard = 0;
    ruRegisterPathInterest(ruGetEnvironmentPath(), [](int, ruDir) { throw std::runtime_error("refused"); });
    ruRegisterPathInterest(ruGetEnvironmentPath(), [&](int, ruDir) { ++heard; });
    EXPECT_THROW(rusim::addpath(p1), std::runtime_error);
    EXPECT_EQ(heard, 4);
    EXPECT_EQ(ruGetDirType(folderOf(p1)), kRuOrdinaryDir);
    EXPECT_THROW(rusim::rmpath(p1), std::runtime_error);
    EXPECT_EQ(heard, 9);
    EXPECT_EQ(ruGetDirType(folderOf(p1)), kRuNoDir);
}

TEST_F(SearchPathTest, CommandsRefuseWhatIsNoFolderOrNotOnThePath)
{
    const fs::path file = root / "file.m";
    write(file, "");
    const fs::path missing = root / "missing";
    expectError<vq::ArrayException>(
        kRuErrNotAFolder, "'" + missing.string() + "' is not a folder.", [&] { rusim::addpath(missing); });
    expectError<vq::ArrayException>(
        kRuErrNotAFolder, "'" + file.string() + "' is not a folder.", [&] { rusim::cd(file); });
    expectError<vq::ArrayException>(
        kRuErrNotOnPath, "'" + root.string() + "' is not on the search path.", [&] { rusim::rmpath(root); });
}

TEST_F(SearchPathTest, CurrentFolderIsSearchedAndComparedWithTheEntries)
{
    const fs::path p1 = makeP1();
    std::vector<Event> events;
    ruRegisterPathInterest(ruGetEnvironmentPath(), [&](int code, ruDir folder) {
        events.push_back({ code, nameOf(folder) });
    });
    rusim::addpath(p1);
    events.clear();
    const ruPath path = ruGetEnvironmentPath();
    const ruDir entry = folderOf(p1);

    rusim::cd(p1);
    const ruDir cwd = ruGetCWD(path);
    EXPECT_EQ(nameOf(cwd), p1.string());
    EXPECT_EQ(ruGetDirType(cwd), kRuOrdinaryDir);
    EXPECT_TRUE(ruIsPathDirAlsoCWD(entry));
    EXPECT_TRUE(ruIsCWDOnPath(path));
    rusim::rmpath(p1);
    EXPECT_FALSE(ruIsCWDOnPath(path));
    EXPECT_TRUE(ruIsDirHandleValid(cwd)) << "still the current folder";
    events.clear();

    const fs::path q = root / "q";
    fs::create_directories(q / "+x" / "+y");
    fs::create_directories(q / "@Z");
    rusim::addpath(p1);
    events.clear();
    rusim::cd(q);
    EXPECT_TRUE(events.empty()) << "cd tells nothing";
    EXPECT_FALSE(ruIsDirHandleValid(cwd));
    EXPECT_FALSE(ruIsPathDirAlsoCWD(folderOf(p1)));
    EXPECT_FALSE(ruIsCWDOnPath(path));
    const ruDir x = ruGetPackageDirs(ruGetCWD(path), ruDir());
    EXPECT_EQ(ruGetDirType(x), kRuPackageDir);
    EXPECT_STREQ(ruGetBaseDirName(x), "x");
    EXPECT_EQ(ruGetPathDir(x), ruGetCWD(path));
    EXPECT_EQ(ruGetDirType(ruGetPackageDirs(x, ruDir())), kRuPackageDir);
    EXPECT_EQ(ruGetDirType(ruGetMethodDirs(ruGetCWD(path), ruDir())), kRuClassDir);

    // A relative folder is taken from the current folder.
    rusim::cd("+x");
    EXPECT_EQ(nameOf(ruGetCWD(path)), (q / "+x").string());
    EXPECT_EQ(ruGetDirType(ruGetCWD(path)), kRuOrdinaryDir);
}

TEST_F(SearchPathTest, TimeStampsTellAChangedOrMissingFile)
{
    const fs::path p1 = makeP1();
    rusim::addpath(p1);
    const ruDir pkg = ruGetPackageDirs(folderOf(p1), ruDir());
    const fs::path e = p1 / "+pkg" / "E.m";

    const Stamp taken = newStamp();
    ruGetTimeStampFromDir(pkg, "E.m", taken.get());
    EXPECT_FALSE(ruHasFileChanged(pkg, "E.m", taken.get(), 1));
    const Stamp copy = newStamp();
    ruCopyTimeStamp(copy.get(), taken.get());
    EXPECT_FALSE(ruIsFileTimeStampDifferent(taken.get(), copy.get()));
    EXPECT_TRUE(ruIsFileTimeStampDifferent(taken.get(), newStamp().get())) << "a new stamp is of no file";

    fs::last_write_time(e, fs::last_write_time(e) + std::chrono::seconds(1));
    EXPECT_TRUE(ruHasFileChanged(pkg, "E.m", taken.get(), 1));
    EXPECT_TRUE(ruHasFileChanged(pkg, "E.m", taken.get(), 1)) << "asking does not update the stamp";
    const Stamp after = newStamp();
    ruGetTimeStampFromDir(pkg, "E.m", after.get());
    EXPECT_TRUE(ruIsFileTimeStampDifferent(copy.get(), after.get()));
    EXPECT_FALSE(ruHasFileChanged(pkg, "E.m", after.get(), 1));

    fs::remove(e);
    EXPECT_TRUE(ruHasFileChanged(pkg, "E.m", taken.get(), 1));
    EXPECT_TRUE(ruHasFileChanged(pkg, "E.m", after.get(), 1));
    EXPECT_FALSE(ruHasFileChanged(pkg, "E.m", newStamp().get(), 1));

    // Only a file directly in a valid folder has a stamp.
    const Stamp other = newStamp();
    ruGetTimeStampFromDir(folderOf(p1), "+pkg/@C/C.m", other.get());
    EXPECT_FALSE(ruIsFileTimeStampDifferent(other.get(), newStamp().get()));
    ruGetTimeStampFromDir(folderOf(p1), "D.m", other.get());
    EXPECT_TRUE(ruIsFileTimeStampDifferent(other.get(), newStamp().get()));
    const ruDir entry = folderOf(p1);
    rusim::rmpath(p1);
    EXPECT_TRUE(ruHasFileChanged(entry, "D.m", other.get(), 1));
}

// Regression: a path longer than the caller's buffer was cut short or written past it.
TEST_F(SearchPathTest, APathLongerThanTheBufferIsRefusedNeverCutOrOverrun)
{
    fs::path deep = root;
    while (deep.string().size() <= 1300)
        deep /= std::string(200, 'a');
    write(deep / "L.m", classFile("L"));
    rusim::addpath(deep);
    ruSetIsClassFcn(firstWordIsClassdef);
    const std::string full = (deep / "L.m").string();

    std::array<char, 1281 + 16> guarded;
    guarded.fill('#');
    char* buffer = guarded.data();
    EXPECT_FALSE(ruGetClassFile(ruGetEnvironmentPath(), "L", buffer, 1281, kExtensions));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(ruDoesClassFileExist(ruGetEnvironmentPath(), "L", kExtensions));
    EXPECT_FALSE(ruGetDirName(folderOf(deep), buffer, 1281));
    EXPECT_STREQ(buffer, "");
    for (std::size_t i = 1281; i < guarded.size(); ++i)
        EXPECT_EQ(guarded[i], '#') << "written past the buffer at " << i;

    // The exact fit is the text and its terminator.
    std::vector<char> fit(full.size() + 1, '#');
    EXPECT_FALSE(ruGetClassFile(ruGetEnvironmentPath(), "L", fit.data(), full.size(), kExtensions));
    EXPECT_TRUE(ruGetClassFile(ruGetEnvironmentPath(), "L", fit.data(), fit.size(), kExtensions));
    EXPECT_EQ(std::string(fit.data()), full);
    const std::string folder = deep.string();
    std::vector<char> folderFit(folder.size() + 1);
    EXPECT_TRUE(ruGetDirName(folderOf(deep), folderFit.data(), folderFit.size()));
    EXPECT_EQ(std::string(folderFit.data()), folder);
    EXPECT_FALSE(ruGetDirName(folderOf(deep), nullptr, 0));
}

TEST(SearchPathNames, LastComponentAndSeparators)
{
    struct Case {
        const char* path;
        int form;
        const char* last;
    };
    const Case cases[] = {
        { "/a/+pkg/E.m", 0, "E.m" },
        { "E.m", 0, "E.m" },
        { "/a/b/", 0, nullptr },
        { "", 0, nullptr },
        { nullptr, 0, nullptr },
        { "/a/E.m", 1, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        const char* last = ruSeparatePathName(c.path, c.form);
        if (c.last)
            EXPECT_STREQ(last, c.last);
        else
            EXPECT_EQ(last, nullptr);
    }
    const char* path = "/a/+p";
    const bool separators[] = { true, false, true, false, false, false };
    for (std::size_t i = 0; i < std::size(separators); ++i)
        EXPECT_EQ(ruIsPathNameSep(path, i), separators[i]) << i;
    EXPECT_FALSE(ruIsPathNameSep(path, 1000));
    EXPECT_FALSE(ruIsPathNameSep(nullptr, 0));
}
