// ClientTracker: makes a caller identity current for the life of a scope.
#pragma once

#include <cstdint>

#include <dispatcher/Mdispatcher.h>

#include "foundation/COSContextI.h"

namespace tesk {

class COSClient;

/// Pushes {client, current execution depth + offset} on the context's client
/// stack, or {client, -1} without a dispatcher, and pops it again. The offset
/// is 1 for code written in the environment's language, whose frame the
/// dispatcher enters only after the push, else 0. Inline: every call makes one.
class ClientTracker {
public:
    ClientTracker(const COSClient* client, std::int32_t depthOffset)
    {
        std::int32_t depth = currentExecutionDepth();
        if (depth >= 0)
            depth += depthOffset;
        COSContextI::igetThreadContext()->pushClient(ClientData { client, depth });
    }
    ~ClientTracker() { COSContextI::igetThreadContext()->popClient(); }
    ClientTracker(const ClientTracker&) = delete;
    ClientTracker& operator=(const ClientTracker&) = delete;

    /// The depth of the function the dispatcher executes now; -1 without a dispatcher.
    static std::int32_t currentExecutionDepth()
    {
        if (!Mdispatcher::pDMain)
            return -1;
        return Mdispatcher::GetCurrentlyExecutingFunctionDepthOnQueryableExecutionStack();
    }
};

} // namespace tesk
