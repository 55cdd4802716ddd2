// What a package made from package folders loads from them all at once, and what goes with one
// of its folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <tesk/COSMethodList.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/support/FolderPackages.h"

namespace tesk {
namespace {

namespace fs = std::filesystem;

class PackageLoadingFilesTest : public testsupport::ClassFileTest {
protected:
    PackageLoadingFilesTest()
        : ClassFileTest("tesk-pkgload-")
    {
    }
    void classFile(const char* relative)
    {
        write(relative, "classdef " + fs::path(relative).stem().string() + "\nend\n");
    }
    void functionFile(const char* relative)
    {
        write(relative, "function " + fs::path(relative).stem().string() + "\nend\n");
    }
    COSPackageI* package(const char* name) { return COSPackageI::igetPackage(COSNameID(name)); }
    static bool hasClass(const char* name) { return COSClassI::igetClass(COSNameID(name), false) != nullptr; }
    std::vector<std::string> functionsOf(COSPackageI* pkg)
    {
        std::vector<std::string> names;
        for (COSIterator it = pkg->getFunctions(); it.hasMoreElements();)
            names.push_back(cosiToMethod(it.nextElement())->getName());
        return names;
    }
};

TEST_F(PackageLoadingFilesTest, RemovingAFolderTakesOnlyWhatItDefined)
{
    classFile("p1/+pkg/A.m");
    functionFile("p1/+pkg/foo.m");
    classFile("p2/+pkg/B.m");
    functionFile("p2/+pkg/bar.m");
    MPackageInfo* info = testsupport::makeFolderPackage("pkg", { root / "p1/+pkg", root / "p2/+pkg" });
    ASSERT_TRUE(omIsTESKClass("pkg.A", true));
    ASSERT_TRUE(omIsTESKClass("pkg.B", true));
    ASSERT_TRUE(hasClass("pkg.A"));
    COSPackageI* pkg = package("pkg");
    pkg->getFunction(COSNameID("foo"));
    pkg->getFunction(COSNameID("bar"));
    ASSERT_EQ((std::vector<std::string> { "foo", "bar" }), functionsOf(pkg));

    info->removeDir(testsupport::folderOnPath(root / "p1/+pkg"));
    EXPECT_FALSE(hasClass("pkg.A"));
    EXPECT_TRUE(hasClass("pkg.B"));
    EXPECT_EQ((std::vector<std::string> { "bar" }), functionsOf(pkg));
    EXPECT_EQ(1u, info->getFolders().size());
}

} // namespace
} // namespace tesk
