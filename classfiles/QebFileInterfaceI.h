// QebFileInterfaceI: the module of a compiled-extension file found on the search path.
#pragma once

#include <cstdint>
#include <string>

#include <tesk/QebFileInterface.h>
#include <tesk/ZeroFilledNew.h>

class Mlm_DOVRIK_fn;

namespace tesk {

class QebFileInterfaceI : public QebFileInterface, public ZeroFilledNew {
public:
    explicit QebFileInterfaceI(const char* name);

    void incrUseCount() override;
    void decrUseCount() override;
    bool isLocked() const override { return locked; }
    void qebLockOrUnlock() override;
    void prepareToTerminate() override { locked = false; }

private:
    // Runs the file's entry function, which calls back qebLockOrUnlock.
    void changeLock();

    std::string fileName;
    std::uint64_t useCount = 0;
    bool locked = true;
    bool lockChanging = false;
    // Null when the file was not found.
    Mlm_DOVRIK_fn* loadModule = nullptr;
};

} // namespace tesk
