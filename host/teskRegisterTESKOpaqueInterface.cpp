#include "host/HostStartup.h"

namespace {
bool gOpaqueInterfaceRegistered = false;
}  // namespace

void teskRegisterTESKOpaqueInterface()
{
    if (gOpaqueInterfaceRegistered)
        return;
    gOpaqueInterfaceRegistered = true;
    // No object-array callbacks exist yet, so there is no table to hand over.
}
