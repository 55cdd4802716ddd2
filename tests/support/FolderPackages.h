// Packages made from package folders by hand, as the search path's folder events will make them.
#pragma once

#include <filesystem>
#include <initializer_list>

#include <rulo/ruDir.h>
#include <rulo/rusim.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPackage.h>

#include "foundation/COSPackageI.h"
#include "foundation/MPackageInfo.h"

namespace testsupport {

/// The folder of a package or class folder that exists, reached through the path.
inline ruDir folderOnPath(const std::filesystem::path& folder)
{
    return ruFindDir(ruGetEnvironmentPath(), folder.string().c_str());
}

/// Puts the path entry above each folder on the path (the first folder up whose name has no
/// "+" or "@"), then enters a top-level package of that full name holding the folders in the
/// given order. Gives its definition, which the package owns and has been handed.
inline tesk::MPackageInfo* makeFolderPackage(
    const char* name, std::initializer_list<std::filesystem::path> folders)
{
    for (const std::filesystem::path& folder : folders) {
        std::filesystem::path entry = folder;
        while (entry.has_parent_path()
            && (entry.filename().string().starts_with('+') || entry.filename().string().starts_with('@')))
            entry = entry.parent_path();
        rusim::addpath(entry);
    }
    auto* info = new tesk::MPackageInfo(name);
    for (const std::filesystem::path& folder : folders)
        info->addFolder(folderOnPath(folder));
    tesk::COSPackage::addPackage(info);
    if (tesk::COSPackageI* package = tesk::COSPackageI::igetPackage(tesk::COSNameID(name)))
        package->init();
    return info;
}

} // namespace testsupport
