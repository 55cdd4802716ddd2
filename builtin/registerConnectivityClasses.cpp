#include "builtin/registerConnectivityClasses.h"

#include <stdexcept>

namespace tesk {

void registerConnectivityClasses(int mode)
{
    // The tree classes do not exist yet: switching them on must not look as if it worked.
    // Nothing is ever registered, so switching off has nothing to take back.
    if (mode == 1)
        throw std::logic_error("registerConnectivityClasses is not available yet");
}

} // namespace tesk
