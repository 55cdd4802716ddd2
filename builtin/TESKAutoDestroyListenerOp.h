// TESKAutoDestroyListenerOp: ends a Java listener with the last of its containers.
#pragma once

#include <cstdint>

#include <tesk/COSListener.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

class TESKJListener;

/// Runs on each container's "ObjectBeingDestroyed"; the Java listener owns its listener.
class TESKAutoDestroyListenerOp final : public COSListenerOp, public ZeroFilledNew {
public:
    TESKAutoDestroyListenerOp(std::uint64_t containersAlive, TESKJListener* listener)
        : containersAlive_(containersAlive)
        , listener_(listener)
    {
    }
    ~TESKAutoDestroyListenerOp() override = default;

    /// One container fewer; the last one ends the Java listener.
    void execute(COSEventData* eventData) override;

private:
    std::uint64_t containersAlive_;
    TESKJListener* listener_;
};

} // namespace tesk
