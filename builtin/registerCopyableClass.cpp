/*
 * Hands registerMixinClass a factory for CopyableClassInfo; the static flag lets only the first
 * call use it.
 */
#include "builtin/CopyableClassInfo.h"
#include "builtin/registerMixinClass.h"
#include "foundation/StartupRoutines.h"

namespace tesk {

void registerCopyableClass()
{
    static bool registered = false;
    registerMixinClass(registered, []() -> COSClassInfo* { return new CopyableClassInfo(); });
}

} // namespace tesk
