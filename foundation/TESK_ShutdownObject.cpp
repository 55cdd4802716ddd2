#include "foundation/TESK_ShutdownObject.h"

namespace tesk {

TESK_ShutdownObject::~TESK_ShutdownObject() = default;

void TESK_ShutdownObject::preTerminate()
{
    terminating_ = true;
}

} // namespace tesk
