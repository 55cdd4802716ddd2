// Loading a class from its class file on the search path.
#include <cstring>

#include <dispatcher/Mdispatcher.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/loadModule.h"
#include "foundation/ClassSearchStack.h"

namespace tesk {

namespace {

// Longer names are no class names the dispatcher could have a file for.
constexpr std::size_t kLongestSearchedName = 1023;

// Reads the class file; a step its load left pending runs here too.
void loadClassFile(Mlm_DOVRIK_fn* module, const char* name)
{
    try {
        loadModule(module);
    } catch (...) {
        // What the file recorded before the error is no class.
        try {
            COSClassI::removeClass(COSNameID(name));
        } catch (...) {
            // The error to report is the load's.
        }
        throw;
    }
}

} // namespace

COSInterfacePtr COSClassI::searchForMClass(const char* name)
{
    if (name && strnlen(name, kLongestSearchedName + 1) <= kLongestSearchedName) {
        Mfh_DOVRIK_fn* function = omLookupClassFunction(name);
        Mlm_DOVRIK_fn* module = function ? function->get_lm() : nullptr;
        // A loaded file defined whatever it defines already.
        if (module && module->get_state() != kModuleLoaded) {
            const ClassSearchEntry entry(name);
            if (!entry.isPushed())
                return nullptr;
            loadClassFile(module, name);
        }
    }
    if (!name)
        return nullptr;
    return igetClassInterface(COSNameID(name), false);
}

} // namespace tesk
