// Package functions: the function files of a package's folders, found by name, resolved lazily
// and dropped with their folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <dispatcher/LanguageModule.h>
#include <dispatcher/LookupCounts.h>
#include <dispatcher/mdGetFcn.h>
#include <rulo/ruDirSearch.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSValue.h>
#include <tesk/omCallMethod.h>

#include "classfiles/MPackageFunctionInfo.h"
#include "foundation/COSPackageI.h"
#include "foundation/MethodData.h"
#include "foundation/SchemaClassIDs.h"
#include "platform/sim/ExpressionEvaluator.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/FolderPackages.h"

namespace tesk {
namespace {

namespace fs = std::filesystem;
using testsupport::expectError;

class PackageFunctionTest : public testsupport::ClassFileTest {
protected:
    PackageFunctionTest()
        : ClassFileTest("tesk-pkgfn-")
    {
    }
    void TearDown() override
    {
        mdsim::setFunctionNameCase(kRuCaseExact);
        ClassFileTest::TearDown();
    }
    fs::path function(const char* relative)
    {
        const std::string stem = fs::path(relative).stem().string();
        return write(relative, "function " + stem + "\nend\n");
    }
    COSPackageI* package(const char* name) { return COSPackageI::igetPackage(COSNameID(name)); }
    /// The package's function of that name; null when it has none.
    MPackageFunctionInfo* functionOf(COSPackageI* pkg, const char* name)
    {
        COSMethodList* list = pkg->getFunction(COSNameID(name));
        COSIterator it = list->getMethods();
        return it.hasMoreElements() ? dynamic_cast<MPackageFunctionInfo*>(cosiToMethod(it.nextElement()))
                                    : nullptr;
    }
};

TEST_F(PackageFunctionTest, EachNameFindsTheFileOfItsOwnLettersFirst)
{
    const fs::path upper = function("p1/+pkg/Foo.m");
    const fs::path lower = function("p2/+pkg/foo.m");
    testsupport::makeFolderPackage("pkg", { root / "p1/+pkg", root / "p2/+pkg" });
    mdsim::setFunctionNameCase(kRuCaseAny);
    MPackageFunctionInfo* foo = functionOf(package("pkg"), "foo");
    MPackageFunctionInfo* Foo = functionOf(package("pkg"), "Foo");
    ASSERT_NE(nullptr, foo);
    ASSERT_NE(nullptr, Foo);
    EXPECT_STREQ(lower.c_str(), foo->getFullPath());
    EXPECT_STREQ(upper.c_str(), Foo->getFullPath());
    EXPECT_EQ(testsupport::folderOnPath(root / "p2/+pkg"), foo->getFolder());
}

TEST_F(PackageFunctionTest, APackageFunctionTakesAndGivesAnything)
{
    function("p1/+pkg/foo.m");
    testsupport::makeFolderPackage("pkg", { root / "p1/+pkg" });
    MPackageFunctionInfo* foo = functionOf(package("pkg"), "foo");
    ASSERT_NE(nullptr, foo);
    EXPECT_TRUE(omIsPackageFunctionInfo(foo));
    EXPECT_EQ(nullptr, foo->getClassName());
    const COSMethodSignature* signature = foo->getMethodSignature();
    ASSERT_NE(nullptr, signature);
    ASSERT_EQ(1, signature->getNumberOfInputs());
    ASSERT_EQ(1, signature->getNumberOfOutputs());
    EXPECT_STREQ("any", signature->getInputType(0).getText());
    EXPECT_STREQ("any", signature->getOutputType(0).getText());
    EXPECT_TRUE(signature->isVariableInputs());
    EXPECT_TRUE(signature->isVariableOutputs());
}

TEST_F(PackageFunctionTest, AFailedAllocationEntersNoHalfMadeFunction)
{
    function("p1/+pkg/foo.m");
    COSPackageI* pkg = nullptr;
    const auto listed = [&] { return pkg->getFunctions().hasMoreElements(); };
    testsupport::sweepAllocationFailures({ "package function",
        [&] {
            testsupport::makeFolderPackage("pkg", { root / "p1/+pkg" });
            pkg = package("pkg");
        },
        [&] { pkg->getFunction(COSNameID("foo")); },
        [&](bool raised) -> std::string {
            if (raised)
                return listed() ? "the failed load left the function" : "";
            return listed() ? "" : "the function is missing";
        } });
}

TEST_F(PackageFunctionTest, AClassFileIsNeverAPackageFunction)
{
    write("p1/+pkg/K.m", "classdef K\nend\n");
    function("p1/+pkg/f.m");
    testsupport::makeFolderPackage("pkg", { root / "p1/+pkg" });
    EXPECT_EQ(nullptr, functionOf(package("pkg"), "K"));
    EXPECT_NE(nullptr, functionOf(package("pkg"), "f"));
}

TEST_F(PackageFunctionTest, AResolvedFunctionLooksUpAgainOnlyWhenThePathOrTheFoldersMove)
{
    function("p1/+pkg/foo.m");
    fs::create_directories(root / "empty");
    MPackageInfo* info = testsupport::makeFolderPackage("pkg", { root / "p1/+pkg" });
    MPackageFunctionInfo* foo = functionOf(package("pkg"), "foo");
    ASSERT_NE(nullptr, foo);
    foo->init();
    const std::uint64_t settled = mdsim::functionFileLookups();
    foo->init();
    foo->init();
    EXPECT_EQ(settled, mdsim::functionFileLookups()) << "nothing moved";

    rusim::addpath(root / "empty");
    foo->init();
    EXPECT_EQ(settled + 1, mdsim::functionFileLookups()) << "the path moved";
    foo->init();
    EXPECT_EQ(settled + 1, mdsim::functionFileLookups());

    // A folder listed already changes the count, not the list.
    info->addFolder(testsupport::folderOnPath(root / "p1/+pkg"));
    EXPECT_EQ(1u, info->getFolders().size());
    foo->init();
    EXPECT_EQ(settled + 2, mdsim::functionFileLookups()) << "the folders moved";

    Mlm_DOVRIK_fn* module = foo->getLoadModule();
    ASSERT_NE(nullptr, module);
    module->unload();
    EXPECT_EQ(nullptr, foo->getLoadModule());
    foo->init();
    EXPECT_EQ(settled + 3, mdsim::functionFileLookups()) << "its file was unloaded";
    EXPECT_EQ(module, foo->getLoadModule()) << "one module per file";
}

TEST_F(PackageFunctionTest, AFunctionWhoseFileIsGoneIsUndefined)
{
    const fs::path file = function("p1/+pkg/foo.m");
    int calls = 0;
    simclassfile::registerBody(file.string(), [&calls](int, vqArray_tag**, int, vqArray_tag**) { ++calls; });
    testsupport::makeFolderPackage("pkg", { root / "p1/+pkg" });
    MPackageFunctionInfo* foo = functionOf(package("pkg"), "foo");
    ASSERT_NE(nullptr, foo);
    int outputs = 0;
    foo->invoke(nullptr, outputs, nullptr, 0, nullptr);
    omCallCachedMethod(foo, 0, nullptr, 0, nullptr);
    EXPECT_EQ(2, calls);

    fs::remove(file);
    rusim::rmpath(root / "p1");
    expectError<MethodUndefinedException>("DOVRIK:class:undefinedMethod",
        "Undefined method 'foo' for class 'pkg'.",
        [&] { foo->invoke(nullptr, outputs, nullptr, 0, nullptr); });
    expectError<MethodUndefinedException>("DOVRIK:class:undefinedMethod",
        "Undefined method 'foo' for class 'pkg'.", [&] { omCallCachedMethod(foo, 0, nullptr, 0, nullptr); });
    EXPECT_EQ(2, calls);
}

TEST_F(PackageFunctionTest, RemovingAFolderDropsItsFunctionsAndTheirCachedEntries)
{
    function("p1/+pkg/foo.m");
    function("p2/+pkg/bar.m");
    MPackageInfo* info = testsupport::makeFolderPackage("pkg", { root / "p1/+pkg", root / "p2/+pkg" });
    ASSERT_NE(nullptr, functionOf(package("pkg"), "foo"));
    ASSERT_NE(nullptr, functionOf(package("pkg"), "bar"));
    const std::uint64_t count = info->getFolderChangeCount();

    info->removeDir(testsupport::folderOnPath(root / "p1/+pkg"));
    EXPECT_EQ(count + 1, info->getFolderChangeCount());
    EXPECT_EQ(1u, info->getFolders().size());
    EXPECT_EQ((std::vector<std::string> { "clearStatic(pkg.foo)" }), objectSystem.callsOf("clearStatic"));
    std::vector<std::string> left;
    for (COSIterator it = package("pkg")->getFunctions(); it.hasMoreElements();)
        left.push_back(cosiToMethod(it.nextElement())->getName());
    EXPECT_EQ((std::vector<std::string> { "bar" }), left);
}

} // namespace
} // namespace tesk
