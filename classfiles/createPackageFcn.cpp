#include "classfiles/PathCallbacks.h"

#include <memory>

#include <tesk/COSNameID.h>

#include "foundation/COSPackageI.h"
#include "foundation/MPackageInfo.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

std::unique_ptr<MPackageInfo> newDefinition(const std::string& name)
{
    return translateOutOfMemory([&] { return std::make_unique<MPackageInfo>(name.c_str()); });
}

} // namespace

void createPackageFcn(ruDir folder)
{
    std::string name;
    const int levels = getPackageNameFromDir(folder, name);
    if (levels == 0)
        return;
    MPackageInfo* info = nullptr;
    if (COSPackageI* package
        = cosiToPackage(COSPackageI::igetPackageInterface(COSNameID(name.c_str()), false))) {
        info = package->getMPackageInfo();
        if (!info) {
            // A package made by code gains the folders' definition beside its own.
            std::unique_ptr<MPackageInfo> made = newDefinition(name);
            info = made.get();
            package->addInfo(made.release());
        }
    } else {
        // A nested package is found later through its parent, when it is asked for.
        if (levels != 1)
            return;
        std::unique_ptr<MPackageInfo> made = newDefinition(name);
        info = made.get();
        COSPackage::addPackage(made.release());
    }
    info->addFolder(folder);
}

} // namespace tesk
