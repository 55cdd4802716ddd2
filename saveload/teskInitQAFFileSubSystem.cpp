#include "saveload/teskInitQAFFileSubSystem.h"

void teskInitQAFFileSubSystem()
{
    // Nothing of the saved form needs setting up before the first save.
}
