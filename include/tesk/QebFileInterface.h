// QebFileInterface: the module of a compiled-extension file.
#pragma once

#include <tesk/COSModule.h>
#include <tesk/Export.h>

namespace tesk {

/// Keeps a compiled-extension file loaded while objects of its classes
/// exist. When the use count leaves or reaches zero the file's entry
/// function runs with no arguments, and calls back qebLockOrUnlock, which
/// locks or unlocks the file in memory.
class TESK_API QebFileInterface : public COSModule {
public:
    ~QebFileInterface() override = default;
    QebFileInterface(const QebFileInterface&) = delete;
    QebFileInterface& operator=(const QebFileInterface&) = delete;

    /// The module of the file of that name on the search path; a module
    /// without a file when none is found (it counts, but locks nothing).
    /// The caller owns it. Raises COSOutOfMemoryException.
    static QebFileInterface* create(const char* name);

    void incrUseCount() override = 0;
    void decrUseCount() override = 0;
    /// True from creation until prepareToTerminate.
    virtual bool isLocked() const = 0;
    /// The entry function's call back: locks the file after the first use and
    /// unlocks it after the last; outside those calls it does nothing.
    virtual void qebLockOrUnlock() = 0;
    virtual void prepareToTerminate() = 0;

protected:
    QebFileInterface() = default;
};

} // namespace tesk
