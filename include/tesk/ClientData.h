// ClientData: one entry of the context's stack of current callers.
#pragma once

#include <cstdint>

#include <tesk/Export.h>

namespace tesk {

class COSClient;

/// The client and the execution depth its pusher chose: the depth of the
/// function the dispatcher was executing at the push plus the pusher's
/// offset, or -1 when there is no dispatcher.
struct TESK_API ClientData {
    const COSClient* client = nullptr;
    std::int32_t depth = 0;

    friend bool operator==(const ClientData&, const ClientData&) = default;
};

} // namespace tesk
