/*
 * Enters the heterogeneous mixin class once and, only when that call really entered it, makes the
 * mixin a superclass of meta.MetaData, provided that class can be found.
 */
#include "builtin/HeterogeneousClassInfo.h"
#include "builtin/registerMixinClass.h"
#include "classes/COSClassI.h"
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
    if (registerMixinClass(registered, []() -> COSClassInfo* { return new HeterogeneousClassInfo(); }))
        addHeterogeneousSuperclassToMetaData();
}

} // namespace tesk
