#include "meta/teskInitSchemaPackage.h"

namespace tesk {

void teskInitSchemaPackage()
{
    // The bootstrap package and the meta-classes are built here once
    // package objects exist; until then there is nothing to build.
}

}  // namespace tesk
