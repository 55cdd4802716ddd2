#include "classfiles/PathCallbacks.h"

#include <memory>

#include <tesk/COSNameID.h>

#include "foundation/COSPackageI.h"
#include "foundation/MPackageInfo.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

void createPackageFcn(ruDir folder)
{
    std::string name;
    const int levels = getPackageNameFromDir(folder, name);
    if (levels == 0)
        return;
    COSPackageI* const package
        = cosiToPackage(COSPackageI::igetPackageInterface(COSNameID(name.c_str()), false));
    if (MPackageInfo* const info = package ? package->getMPackageInfo() : nullptr) {
        info->addFolder(folder);
        return;
    }
    // A nested package is found later through its parent, when it is asked for.
    if (!package && levels != 1)
        return;
    // The folder goes in first, so that a failure leaves no package, and no definition, without it.
    std::unique_ptr<MPackageInfo> made
        = translateOutOfMemory([&] { return std::make_unique<MPackageInfo>(name.c_str()); });
    made->addFolder(folder);
    if (package)
        // A package made by code gains the folders' definition beside its own.
        package->addInfo(made.release());
    else
        COSPackage::addPackage(made.release());
}

} // namespace tesk
