#include <fl/except.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"
#include "host/OpaqueInterfaceCallbacks.h"

bool tesk::omIsTESKClassCallback(const char* name)
{
    const int previous = vqSetErrorMode(0);
    ScopeExit restore([previous] { vqSetErrorMode(previous); });
    // The question is asked quietly: a failure means "no class".
    try {
        return omIsTESKClass(name, false);
    } catch (const fl::except::IUserException&) {
        return false;
    }
}
