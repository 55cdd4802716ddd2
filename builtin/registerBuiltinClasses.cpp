#include "foundation/StartupRoutines.h"

namespace tesk {

void registerBuiltinClasses()
{
    // Its classes join the class registry here once class objects exist.
}

} // namespace tesk
