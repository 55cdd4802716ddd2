#include "classes/loadModule.h"

#include <dispatcher/LanguageModule.h>
#include <ut/utInterruptMode.h>

namespace tesk {

void loadModule(Mlm_DOVRIK_fn* module)
{
    const utInterruptMode held(0);
    module->try_load();
    if (module->is_pending_initialization() && module->get_state() == kModuleLoaded) {
        module->clear_pending_initialization();
        module->first_operation();
    }
}

} // namespace tesk
