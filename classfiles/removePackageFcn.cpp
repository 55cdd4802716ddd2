/*
 * Takes a folder out of the package it belongs to, then climbs the dotted name and destroys
 * packages until it meets one whose record is locked, unknown or outermost. Each level is looked
 * up afresh by name, and one FolderPackage carries the result from step to step.
 */
#include "classfiles/PathCallbacks.h"

#include <tesk/COSClient.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

#include "foundation/COSPackageI.h"
#include "foundation/MPackageInfo.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

// Both plain pointers are reached through meta and may be null; info is null whenever package is.
struct FolderPackage {
    COSInterfacePtr meta;
    COSPackageI* package = nullptr;
    MPackageInfo* info = nullptr;
};

// Looked up without loading: a package not made yet has nothing to lose.
FolderPackage findFolderPackage(const std::string& name)
{
    FolderPackage found;
    found.meta = COSInterfacePtr(COSPackageI::igetPackageInterface(COSNameID(name.c_str()), false));
    found.package = cosiToPackage(found.meta);
    found.info = found.package ? found.package->getMPackageInfo() : nullptr;
    return found;
}

} // namespace

void removePackageFcn(ruDir folder)
{
    std::string name;
    getPackageNameFromDir(folder, name);
    if (name.empty())
        return;
    FolderPackage current = findFolderPackage(name);
    if (!current.info)
        return;
    if (current.info->isLocked())
        current.info->removeDir(folder);
    // Packages left without folders go, innermost first, while nothing keeps them.
    while (!current.info->isLocked()) {
        // A locked package is spared, yet the climb goes on to its parent.
        if (!current.package->isLocked())
            current.meta->destroy(COSGetPublicClient());
        // From "a.b.c" the name shrinks to "a.b", then to "a", where no dot is left and the climb
        // ends.
        const std::string::size_type dot = name.rfind('.');
        if (dot == std::string::npos)
            return;
        name.resize(dot);
        current = findFolderPackage(name);
        if (!current.info)
            return;
    }
}

} // namespace tesk
