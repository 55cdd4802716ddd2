#include "classfiles/PathCallbacks.h"

#include <tesk/COSIterator.h>

#include "foundation/COSContextI.h"
#include "foundation/COSPackageI.h"
#include "foundation/MPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/TESK_ShutdownObject.h"

namespace tesk {

namespace {

void removePathFromPackages(COSIterator packages, int level, const ruDir& entry)
{
    while (packages.hasMoreElements()) {
        const COSInterfacePtr meta = packages.nextElement();
        if (!meta || meta->isDestroyed())
            continue;
        COSPackageI* const package = cosiToPackage(meta);
        // Nested packages are reached through their parents.
        if (!package || (level == 0 && package->getParentPackage()))
            continue;
        if (MPackageInfo* const info = package->getMPackageInfo())
            info->removeFoldersUnder(entry);
        removePathFromPackages(package->getPackages(), level + 1, entry);
    }
}

} // namespace

void removePathFcn(ruDir folder)
{
    const TESK_ShutdownObject* shutdown = COSContextI::igetThreadContext()->getShutdownObject();
    if (shutdown && shutdown->isTerminating())
        return;
    // Only the removed entry's own folders go: every entry's removal reaches here, and another
    // entry's folders of the same package must stay.
    removePathFromPackages(COSPackageI::igetAllPackages(), 0, ruGetPathDir(folder));
}

} // namespace tesk
