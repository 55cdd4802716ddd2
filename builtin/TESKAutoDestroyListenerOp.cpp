#include "builtin/TESKAutoDestroyListenerOp.h"

#include <tesk/TESKJListener.h>

namespace tesk {

void TESKAutoDestroyListenerOp::execute(COSEventData* /*eventData*/)
{
    // A container listed twice is counted and attached twice; past zero nothing is left to end.
    if (containersAlive_ == 0)
        return;
    if (--containersAlive_ == 0)
        listener_->end();
}

} // namespace tesk
