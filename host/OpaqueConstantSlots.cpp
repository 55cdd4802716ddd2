// The slots of the object-array interface that answer a constant.
#include "host/OpaqueInterfaceCallbacks.h"

namespace tesk {

void omOpaqueNoOperation() { }

int omOpaqueAnswerZero()
{
    return 0;
}

int omOpaqueAnswerOne()
{
    return 1;
}

} // namespace tesk
