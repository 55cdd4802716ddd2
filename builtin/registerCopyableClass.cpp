#include "builtin/CopyableClassInfo.h"
#include "foundation/COSPackageI.h"
#include "foundation/NamedPackages.h"
#include "foundation/StartupRoutines.h"

namespace tesk {

void registerCopyableClass()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Without the mixin package there is nowhere to enter the class.
    COSPackageI* package = getDovrikMixinPackage();
    if (!package)
        return;
    package->addClass(new CopyableClassInfo());
}

} // namespace tesk
