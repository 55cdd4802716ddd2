// COSJITCallbackHandler: the one slot through which the accelerator hears of class changes.
#pragma once

namespace tesk {

class COSJITInterface;

/// Holds the accelerator's registered object, or null. Everything that
/// changes class definitions tells it through notifyClassesChanged.
class COSJITCallbackHandler {
public:
    /// The process's slot, made on first use.
    static COSJITCallbackHandler& get();

    void setHandler(COSJITInterface* object) { handler_ = object; }
    COSJITInterface* getHandler() const { return handler_; }

    /// Tells the registered object that class definitions changed; nothing
    /// when none is registered.
    static void notifyClassesChanged();

private:
    COSJITCallbackHandler() = default;

    COSJITInterface* handler_ = nullptr;
};

} // namespace tesk
