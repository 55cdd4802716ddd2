// Class and package files in scratch folders that reach the class system through real search-path
// events: the folders are added, removed and made current with the environment's commands.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <tesk/COSMethodList.h>
#include <tesk/omInitOpaqueTESKInterface.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classfiles/MPackageFunctionInfo.h"
#include "foundation/COSPackageI.h"
#include "foundation/MPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classfiles/ScratchClassFileTest.h"

namespace testsupport {

/// The class system hears the path from an empty current folder on; the scratch root is on the
/// path before that, the entries the tests add are folders in it.
class PathEventTest : public ScratchClassFileTest {
protected:
    void SetUp() override
    {
        ScratchClassFileTest::SetUp();
        std::filesystem::create_directories(root / "cwd");
        rusim::cd(root / "cwd");
        omRegisterPathInterest(ruGetEnvironmentPath());
    }

    /// A function file named after its stem.
    std::filesystem::path function(const char* relative)
    {
        const std::string stem = std::filesystem::path(relative).stem().string();
        return write(relative, "function " + stem + "\nend\n");
    }
    /// A class file of an empty class named after its stem; the class goes at the test's end.
    std::filesystem::path classFile(const char* relative)
    {
        const std::string stem = std::filesystem::path(relative).stem().string();
        classes.push_back(stem);
        return write(relative, "classdef " + stem + "\nend\n");
    }
    static tesk::COSClassI* loaded(const char* name)
    {
        return tesk::COSClassI::igetClass(tesk::COSNameID(name), false);
    }
    /// The package as it is, not loaded.
    static tesk::COSPackageI* package(const char* name)
    {
        return tesk::cosiToPackage(tesk::COSPackageI::igetPackageInterface(tesk::COSNameID(name), false));
    }
    /// The paths of the package's folders below the scratch root; none without a package.
    std::vector<std::string> foldersOf(const char* name) const
    {
        std::vector<std::string> paths;
        tesk::COSPackageI* pkg = package(name);
        tesk::MPackageInfo* info = pkg ? pkg->getMPackageInfo() : nullptr;
        if (!info)
            return paths;
        const std::string prefix = root.string() + "/";
        for (const ruDir& folder : info->getFolders()) {
            char text[4096];
            std::string path = ruGetDirName(folder, text, sizeof text) ? text : "<invalid>";
            paths.push_back(path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path);
        }
        return paths;
    }
    /// The file of the package's function of that name, below the scratch root; "" for none.
    std::string functionFile(const char* packageName, const char* name) const
    {
        tesk::COSPackageI* pkg = package(packageName);
        if (!pkg)
            return std::string();
        tesk::COSIterator it = pkg->getFunction(tesk::COSNameID(name))->getMethods();
        auto* function = it.hasMoreElements()
            ? dynamic_cast<tesk::MPackageFunctionInfo*>(tesk::cosiToMethod(it.nextElement()))
            : nullptr;
        if (!function || !function->getFullPath())
            return std::string();
        const std::string path = function->getFullPath();
        const std::string prefix = root.string() + "/";
        return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
    }
};

} // namespace testsupport
