// Class functions: the function files of the other class folders of a class's name on the path,
// and the walk over those folders, for plain names along the path and for names in packages.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <dispatcher/Mfunction_handle.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSValue.h>

#include "classes/omClassFileServices.h"
#include "classfiles/ClassDirWalk.h"
#include "classfiles/MClassLookupEnv.h"
#include "classfiles/MFunctionInfo.h"
#include "tests/classfiles/ScratchClassFileTest.h"
#include "tests/support/FolderPackages.h"

namespace fs = std::filesystem;

namespace tesk {
namespace {

constexpr const char* kFunctionFile = "function varargout = f(varargin)\nend\n";

/// Records the folders offered; stops at the one given.
class RecordingInspector : public ClassDirInspector {
public:
    explicit RecordingInspector(std::size_t stopAt = 0)
        : stopAt_(stopAt)
    {
    }
    bool inspectDirectory(const ruDir& folder) override
    {
        char name[4096];
        seen.emplace_back(ruGetDirName(folder, name, sizeof name) ? name : "<none>");
        return seen.size() == stopAt_;
    }
    std::vector<std::string> seen;

private:
    std::size_t stopAt_;
};

std::vector<std::string> walk(const char* className, std::size_t stopAt = 0)
{
    RecordingInspector inspector(stopAt);
    MClassLookupEnv::traverseFunctionDirectories(className, &inspector);
    return inspector.seen;
}

class ClassFunctionsTest : public testsupport::ScratchClassFileTest {
protected:
    void writeFunctions(const std::string& folder, const std::vector<std::string>& files)
    {
        for (const std::string& file : files)
            write((folder + "/" + file).c_str(), kFunctionFile);
    }
    using Names = std::vector<std::string>;
};

TEST_F(ClassFunctionsTest, OtherClassFoldersAddClassFunctionsOnlyWhenTheClassAllowsThem)
{
    struct Case {
        const char* name;
        const char* attributes;
        bool allowed;
    };
    const Case rows[] = { { "C", "(SupportClassFunctions = true) ", true }, { "K", "", false } };
    for (const Case& row : rows) {
        const std::string name = row.name;
        write(("p1/@" + name + "/" + name + ".m").c_str(),
            "classdef " + std::string(row.attributes) + name + "\nend\n");
        writeFunctions("p1/@" + name, { "area.m" });
        // A folder holding a file of the class's name counts as the class's own: none here.
        writeFunctions("p2/@" + name, { "area.m", "extra.m", "delete.m" });
    }
    rusim::addpath(root / "p1");
    rusim::addpath(root / "p2");
    simclassfile::registerBody((root / "p2/@C/extra.m").string(),
        [](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = testsupport::number(42); });

    for (const Case& row : rows) {
        SCOPED_TRACE(row.name);
        classes.push_back(row.name);
        COSClassI* cls = load(row.name);
        ASSERT_NE(cls, nullptr);
        ASSERT_EQ(methodsNamed(cls, "area").size(), 1u);
        EXPECT_EQ(dynamic_cast<MFunctionInfo*>(methodsNamed(cls, "area").front()), nullptr)
            << "p1's method stays";
        EXPECT_EQ(fs::path(omGetScopedMethodFullPath(methodsNamed(cls, "area").front())),
            root / "p1" / ("@" + std::string(row.name)) / "area.m");
        EXPECT_EQ(methodsNamed(cls, "extra").size(), row.allowed ? 1u : 0u);
        if (!row.allowed)
            continue;
        // "delete" is no destructor here: a plain class function.
        for (const char* plain : { "extra", "delete" }) {
            ASSERT_EQ(methodsNamed(cls, plain).size(), 1u) << plain;
            EXPECT_NE(dynamic_cast<MFunctionInfo*>(methodsNamed(cls, plain).front()), nullptr) << plain;
            EXPECT_TRUE(omIsClassFunction(omGetMDefinedClassInfo(cls), plain));
        }
        auto* extra = dynamic_cast<MFunctionInfo*>(methodsNamed(cls, "extra").front());
        EXPECT_EQ(fs::path(extra->getFullPath()), root / "p2/@C/extra.m");
        // A class function and a method the library gives the class in the language both run it.
        const std::unique_ptr<COSGenericMethod> extended(omCreateExtendedCPPMethod(COSNameID("extra"), cls));
        for (const COSMethodInfo* method :
            { static_cast<const COSMethodInfo*>(extra), static_cast<const COSMethodInfo*>(extended.get()) }) {
            vq::TemporaryScope temporaries;
            int outputCount = 1;
            COSValue out[1];
            method->invoke(nullptr, outputCount, out, 0, nullptr);
            ASSERT_EQ(outputCount, 1);
            EXPECT_EQ(vqGetScalar(pointerValue<vqArray_tag*>(out[0])), 42);
        }
    }
}

TEST_F(ClassFunctionsTest, APlainNamesClassFoldersAreOfferedInPathOrderUntilTheInspectorStops)
{
    for (const char* folder : { "p3/@C", "p2/@C", "p1/@D", "p4/+pkg/@C" })
        fs::create_directories(root / folder);
    for (const char* entry : { "p1", "p2", "p3", "p4" })
        rusim::addpath(root / entry);
    const Names both { (root / "p2/@C").string(), (root / "p3/@C").string() };
    EXPECT_EQ(walk("C"), both);
    EXPECT_EQ(walk("C", 1), Names { both.front() }) << "a true answer ends the walk";
    EXPECT_EQ(walk("c"), Names {}) << "letters as written";
    EXPECT_EQ(walk(""), Names {});
    EXPECT_EQ(walk(nullptr), Names {});
}

TEST_F(ClassFunctionsTest, ADottedNamesClassFoldersAreTheOnesBelowEachPackageFolderInPathOrder)
{
    // a and c hold p.q.C, b has no +q, d a +q without @C; e holds p.q.C but is no folder of p.
    for (const char* folder : { "a/+p/+q/@C", "b/+p", "c/+p/+q/@C", "d/+p/+q/@D", "e/+p/+q/@C" })
        fs::create_directories(root / folder);
    for (const char* entry : { "a", "b", "c", "d", "e" })
        rusim::addpath(root / entry);
    testsupport::makeFolderPackage("p", { root / "d/+p", root / "c/+p", root / "b/+p", root / "a/+p" });

    const Names both { (root / "a/+p/+q/@C").string(), (root / "c/+p/+q/@C").string() };
    EXPECT_EQ(walk("p.q.C"), both);
    EXPECT_EQ(walk("p.q.C", 1), Names { both.front() });
    for (const char* missing : { "p.q.E", "p.C", "p.x.C", "p..C", "p.q.", "nopackage.q.C" })
        EXPECT_EQ(walk(missing), Names {}) << missing;

    rusim::rmpath(root / "a");
    EXPECT_EQ(walk("p.q.C"), Names { both.back() }) << "a folder no longer valid is skipped";
}

TEST_F(ClassFunctionsTest, AClassOfAPackageGetsTheClassFunctionsOfItsOtherPackageFolders)
{
    write("a/+p/@C/C.m", "classdef (SupportClassFunctions = true) C\nend\n");
    writeFunctions("b/+p/@C", { "extra.m" });
    testsupport::makeFolderPackage("p", { root / "a/+p", root / "b/+p" });
    classes.push_back("p.C");
    COSClassI* cls = load("p.C");
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(methodsNamed(cls, "extra").size(), 1u);
    auto* extra = dynamic_cast<MFunctionInfo*>(methodsNamed(cls, "extra").front());
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(fs::path(extra->getFullPath()), root / "b/+p/@C/extra.m");
}

TEST_F(ClassFunctionsTest, AClassFunctionIsTheFirstOnThePath)
{
    writeFunctions("p2/@C", { "g.m" });
    writeFunctions("p3/@C", { "g.m", "h.m" });
    rusim::addpath(root / "p2");
    rusim::addpath(root / "p3");
    const auto pathOf = [](const char* function) {
        Mfh_DOVRIK_fn* found = MClassLookupEnv::getClassFunction(function, "C", true);
        return found ? fs::path(found->get_lm()->get_file_path()) : fs::path();
    };
    EXPECT_EQ(pathOf("g"), root / "p2/@C/g.m");
    EXPECT_EQ(pathOf("h"), root / "p3/@C/h.m");
    EXPECT_EQ(pathOf("none"), fs::path());
}

} // namespace
} // namespace tesk
