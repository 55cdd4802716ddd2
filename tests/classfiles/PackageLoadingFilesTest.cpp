// What a package made from package folders loads from them all at once, and what goes with one
// of its folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <tesk/COSMethodList.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "foundation/COSPackageI.h"
#include "foundation/NamedPackages.h"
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

TEST_F(PackageLoadingFilesTest, LoadingAllClassesLoadsEachClassFileAndFolderDespiteAFaultyOne)
{
    classFile("p1/+pkg/A.m");
    write("p1/+pkg/Bad.m", "classdef Bad\n  properties\n    1x\n  end\nend\n");
    functionFile("p1/+pkg/f.m");
    classFile("p1/+pkg/@D/D.m");
    testsupport::makeFolderPackage("pkg", { root / "p1/+pkg" });
    std::vector<std::string> names;
    for (COSIterator it = package("pkg")->loadAndGetClasses(); it.hasMoreElements();)
        names.push_back(cosiToClass(it.nextElement())->getClassID().getText());
    EXPECT_EQ((std::vector<std::string> { "pkg.A", "pkg.D" }), names);
    EXPECT_FALSE(hasClass("pkg.Bad"));
    EXPECT_FALSE(hasClass("pkg.f"));
}

TEST_F(PackageLoadingFilesTest, APackageWithoutFoldersLoadsNothing)
{
    classFile("p1/+geo/R.m");
    rusim::addpath(root / "p1");
    COSPackageI* geo = getGlobalPackage("geo");
    ASSERT_NE(nullptr, geo);
    geo->loadMClasses();
    geo->loadMFunctions();
    EXPECT_FALSE(hasClass("geo.R"));
    EXPECT_FALSE(geo->getClasses().hasMoreElements());
}

TEST_F(PackageLoadingFilesTest, ClassFilesAreNoPackageFunctionsOnEitherRoad)
{
    classFile("p1/+pkg/K.m");
    functionFile("p1/+pkg/f.m");
    functionFile("p1/+pkg/g.p");
    testsupport::makeFolderPackage("pkg", { root / "p1/+pkg" });
    std::vector<std::string> names;
    for (COSIterator it = package("pkg")->loadAndGetFunctions(); it.hasMoreElements();)
        names.push_back(cosiToMethod(it.nextElement())->getName());
    EXPECT_EQ((std::vector<std::string> { "f", "g" }), names);
}

TEST_F(PackageLoadingFilesTest, SubPackagesGetTheirFoldersOnDemandAndNoneFromLoadingAll)
{
    for (const char* file : { "p1/+pkg/+sub/a.m", "p2/+pkg/+sub/b.m", "p2/+pkg/+other/c.m" })
        functionFile(file);
    rusim::addpath(root / "p2");
    MPackageInfo* info = testsupport::makeFolderPackage("pkg", { root / "p1/+pkg" });
    COSPackageI* sub = COSPackageI::igetPackage(COSNameID("pkg.sub"));
    ASSERT_NE(nullptr, sub);
    ASSERT_NE(nullptr, sub->getMPackageInfo());
    EXPECT_EQ((std::vector<ruDir> { testsupport::folderOnPath(root / "p1/+pkg/+sub") }),
        sub->getMPackageInfo()->getFolders());

    info->addFolder(testsupport::folderOnPath(root / "p2/+pkg"));
    std::vector<std::string> names;
    for (COSIterator it = package("pkg")->loadAndGetPackages(); it.hasMoreElements();)
        names.push_back(cosiToPackage(it.nextElement())->getPackageID().getText());
    EXPECT_EQ((std::vector<std::string> { "pkg.sub", "pkg.other" }), names);
    EXPECT_EQ(1u, sub->getMPackageInfo()->getFolders().size()) << "an existing sub-package gets no folder";
    COSPackageI* other = COSPackageI::igetPackage(COSNameID("pkg.other"));
    ASSERT_NE(nullptr, other);
    EXPECT_EQ((std::vector<ruDir> { testsupport::folderOnPath(root / "p2/+pkg/+other") }),
        other->getMPackageInfo()->getFolders());
    EXPECT_STREQ("other", other->getMPackageInfo()->getName())
        << "a sub-package's definition has the simple name";
}

TEST_F(PackageLoadingFilesTest, RemovingAFolderTakesOnlyWhatItDefined)
{
    classFile("p1/+pkg/A.m");
    classFile("p1/+pkg/Kept.m");
    functionFile("p1/+pkg/foo.m");
    classFile("p2/+pkg/B.m");
    functionFile("p2/+pkg/bar.m");
    MPackageInfo* info = testsupport::makeFolderPackage("pkg", { root / "p1/+pkg", root / "p2/+pkg" });
    for (const char* name : { "pkg.A", "pkg.Kept", "pkg.B" })
        ASSERT_TRUE(omIsTESKClass(name, true) && hasClass(name)) << name;
    COSClassI* kept = COSClassI::igetClass(COSNameID("pkg.Kept"), false);
    const COSInterfacePtr object = kept->createInstance();
    const std::uint64_t resets = omGetMDefinedClassInfo(kept)->getLookupEnv().getResetCount();
    COSPackageI* pkg = package("pkg");
    pkg->getFunction(COSNameID("foo"));
    pkg->getFunction(COSNameID("bar"));
    ASSERT_EQ((std::vector<std::string> { "foo", "bar" }), functionsOf(pkg));

    info->removeDir(testsupport::folderOnPath(root / "p1/+pkg"));
    EXPECT_FALSE(hasClass("pkg.A"));
    EXPECT_TRUE(hasClass("pkg.B"));
    ASSERT_TRUE(hasClass("pkg.Kept")) << "its object keeps it";
    EXPECT_EQ(resets + 1, omGetMDefinedClassInfo(kept)->getLookupEnv().getResetCount()) << "but it is reset";
    EXPECT_EQ((std::vector<std::string> { "bar" }), functionsOf(pkg));
    EXPECT_EQ(1u, info->getFolders().size());
}

} // namespace
} // namespace tesk
