// Services stand-in: objects told when the environment shuts down.
#pragma once

#include <cstddef>
#include <vector>

// Registered with ShutdownRegistry; the environment calls these as it terminates.
class ShutdownObject {
public:
    explicit ShutdownObject(const char* name = nullptr)
        : name_(name)
    {
    }
    virtual ~ShutdownObject() = default;
    virtual bool isOkToExit() { return true; }
    virtual void closeAllWindows() { }
    virtual void preTerminate() { }
    virtual void terminate() { }
    const char* getName() const { return name_; }

    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

private:
    const char* name_;
};

class ShutdownRegistry {
public:
    // Registered objects are told in registration order and never deleted by the registry.
    static void RegisterObject(ShutdownObject* object);
};

namespace svsim {
// Runs preTerminate, then terminate, on every registered object (the environment's exit).
void terminate();
const std::vector<ShutdownObject*>& registeredShutdownObjects();
} // namespace svsim
