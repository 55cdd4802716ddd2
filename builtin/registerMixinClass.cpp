#include "builtin/registerMixinClass.h"

#include "foundation/COSPackageI.h"
#include "foundation/NamedPackages.h"

namespace tesk {

bool registerMixinClass(bool& registered, COSClassInfo* (*makeInfo)())
{
    if (registered)
        return false;
    registered = true;
    // Without the mixin package there is nowhere to enter the class.
    COSPackageI* package = getDovrikMixinPackage();
    if (!package)
        return false;
    package->addClass(makeInfo());
    return true;
}

} // namespace tesk
