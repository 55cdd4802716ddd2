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
    /// when none is registered. Inside a batch it is only remembered.
    static void notifyClassesChanged();

    /// While one is open, notices are gathered: the last one to close gives
    /// the registered object one notice when any was asked for, so work that
    /// changes many classes is heard of once.
    class NoticeBatch {
    public:
        NoticeBatch();
        ~NoticeBatch();
        NoticeBatch(const NoticeBatch&) = delete;
        NoticeBatch& operator=(const NoticeBatch&) = delete;
    };

private:
    COSJITCallbackHandler() = default;

    COSJITInterface* handler_ = nullptr;
    int batchDepth_ = 0;
    bool noticeHeld_ = false;
};

} // namespace tesk
