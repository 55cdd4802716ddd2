#include "classes/ClientTracker.h"

#include <dispatcher/Mdispatcher.h>

#include "foundation/COSContextI.h"

namespace tesk {

std::int32_t ClientTracker::currentExecutionDepth()
{
    if (!Mdispatcher::pDMain)
        return -1;
    return Mdispatcher::GetCurrentlyExecutingFunctionDepthOnQueryableExecutionStack();
}

ClientTracker::ClientTracker(const COSClient* client, std::int32_t depthOffset)
{
    std::int32_t depth = currentExecutionDepth();
    if (depth >= 0)
        depth += depthOffset;
    COSContextI::igetThreadContext()->pushClient(ClientData { client, depth });
}

ClientTracker::~ClientTracker()
{
    COSContextI::igetThreadContext()->popClient();
}

} // namespace tesk
