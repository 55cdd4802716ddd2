// TESK_ShutdownObject: how the class system learns that the environment terminates.
#pragma once

#include <services/Shutdown.h>

namespace tesk {

/// Registered by the context with the shutdown registry and never freed.
/// Once the environment starts to terminate, search-path removals are ignored.
class TESK_ShutdownObject : public ShutdownObject {
public:
    TESK_ShutdownObject()
        : ShutdownObject(nullptr)
    {
    }
    ~TESK_ShutdownObject() override;

    void preTerminate() override;

    bool isTerminating() const { return terminating_; }

private:
    bool terminating_ = false;
};

} // namespace tesk
