// Utilities stand-in: holding off the environment's interrupts around code that must not be
// cut short, such as loading a module.
#pragma once

// Sets the interrupt mode (0: interrupts held off) for as long as it lives; the mode before it
// comes back when it ends, also when an error passes. Scopes nest.
class utInterruptMode {
public:
    explicit utInterruptMode(int mode);
    ~utInterruptMode();
    utInterruptMode(const utInterruptMode&) = delete;
    utInterruptMode& operator=(const utInterruptMode&) = delete;

private:
    int previous_;
};

namespace utsim {
// The interrupt mode now: 1 outside every utInterruptMode scope.
int interruptMode();
} // namespace utsim
