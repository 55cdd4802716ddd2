// LockChanger: marks a compiled-extension module's lock change for its scope.
#pragma once

namespace tesk {

/// While it lives, the module's file may lock or unlock itself through
/// qebLockOrUnlock; the mark goes on every way out, errors included.
class LockChanger {
public:
    explicit LockChanger(bool& lockChanging)
        : lockChanging_(lockChanging)
    {
        lockChanging_ = true;
    }
    ~LockChanger() { lockChanging_ = false; }
    LockChanger(const LockChanger&) = delete;
    LockChanger& operator=(const LockChanger&) = delete;

private:
    bool& lockChanging_;
};

} // namespace tesk
