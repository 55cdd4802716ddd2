#include "builtin/HeterogeneousClassInfo.h"
#include "classes/COSClassI.h"
#include "foundation/COSPackageI.h"
#include "foundation/NamedPackages.h"
#include "foundation/StartupRoutines.h"

namespace tesk {

void addHeterogeneousSuperclassToMetaData()
{
    if (COSClassI* metaData = COSClassI::igetClass(COSNameID("meta.MetaData"), false))
        metaData->addHeterogeneousSuperclassPostInit();
}

void registerHeterogeneousClass()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Without the mixin package there is nowhere to enter the class.
    COSPackageI* package = getDovrikMixinPackage();
    if (!package)
        return;
    package->addClass(new HeterogeneousClassInfo());
    addHeterogeneousSuperclassToMetaData();
}

} // namespace tesk
