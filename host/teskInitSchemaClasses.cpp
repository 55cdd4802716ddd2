#include "host/HostStartup.h"

void teskInitSchemaClasses()
{
    // The handle classes, the standard types, the typed enumerations and the
    // meta-classes register here, in that order; none of them exists yet.
}
