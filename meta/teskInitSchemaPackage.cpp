#include "foundation/StartupRoutines.h"

#include "meta/SchemaBootStrapPackage.h"
#include "meta/SchemaPackage.h"

namespace tesk {

void teskInitSchemaPackage()
{
    // The package takes the definition over and enters itself in the
    // registry, which keeps it from then on.
    new SchemaBootStrapPackage(new SchemaPackageInfo());
}

} // namespace tesk
