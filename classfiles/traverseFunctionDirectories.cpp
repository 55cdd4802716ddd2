// The walk over the class folders of one class along the search path: for a plain name the
// path's own class folders, for a dotted name those inside the folders of its package.
#include <string_view>
#include <vector>

#include <tesk/COSNameID.h>

#include "classfiles/ClassDirWalk.h"
#include "classfiles/ClassFolderFiles.h"
#include "classfiles/MClassLookupEnv.h"
#include "dispatcher/Mdispatcher.h"
#include "foundation/COSPackageI.h"
#include "foundation/FolderNameBuffer.h"
#include "foundation/MPackageInfo.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

namespace {

/// The class folder at the end of the name's inner packages below one folder of its top
/// package, or no folder when a part is missing. rest is the name after the top package.
ruDir classFolderBelow(const ruDir& packageFolder, std::string_view rest)
{
    ruDir current = packageFolder;
    for (;;) {
        const std::size_t dot = rest.find('.');
        const bool isClass = dot == std::string_view::npos;
        const FolderNameBuffer folderName(isClass ? '@' : '+', rest.substr(0, dot));
        const DirSearchPtr search(ruCreateDirSearch(current, folderName.c_str(), nullptr, true));
        ruDir found;
        // Only the first folder of the name counts.
        if (!ruFindNextDir(search.get(), &found) || isClass)
            return found;
        current = found;
        rest.remove_prefix(dot + 1);
    }
}

void walkPackageFolders(std::string_view className, std::size_t firstDot, ClassDirInspector& inspector)
{
    COSPackageI* const package = COSPackageI::igetPackage(COSNameID(className.data(), 0, firstDot));
    MPackageInfo* const info = package ? package->getMPackageInfo() : nullptr;
    if (!info)
        return;
    info->orderFolders();
    // The inspector may reach code that changes the package's folders.
    const std::vector<ruDir> folders = info->getFolders();
    const std::string_view rest = className.substr(firstDot + 1);
    for (const ruDir& folder : folders) {
        if (!ruIsDirHandleValid(folder))
            continue;
        const ruDir classFolder = classFolderBelow(folder, rest);
        if (ruGetDirType(classFolder) != kRuNoDir && inspector.inspectDirectory(classFolder))
            return;
    }
}

} // namespace

void MClassLookupEnv::traverseFunctionDirectories(const char* className, ClassDirInspector* inspector)
{
    const Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    if (!className || !*className || !inspector || !dispatcher)
        return;
    // The searches of the path may run out of memory in the standard library.
    translateOutOfMemory([&] {
        const std::string_view name(className);
        const std::size_t firstDot = name.find('.');
        if (firstDot != std::string_view::npos) {
            walkPackageFolders(name, firstDot, *inspector);
            return;
        }
        ruDir folder = ruGetNullDir(dispatcher->get_path());
        while (ruGetDirType(folder = ruGetNextMethodClassDir(folder, className, kRuClassDirExactCase))
            != kRuNoDir) {
            if (inspector->inspectDirectory(folder))
                return;
        }
    });
}

} // namespace tesk
