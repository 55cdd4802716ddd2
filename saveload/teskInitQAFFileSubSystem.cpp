#include "foundation/StartupRoutines.h"

namespace tesk {

void teskInitQAFFileSubSystem()
{
    // Nothing of the saved form needs setting up before the first save.
}

} // namespace tesk
