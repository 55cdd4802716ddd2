// Utilities stand-in: the older exception bases, kept for internal errors that carry nothing,
// and the exceptions that stop running code from outside: an interrupt and a debugger's quit.
#pragma once

#include <exception>

namespace Brennick::System {

// Root of the older exception family. It is a standard exception, so code that
// catches standard exceptions catches these too.
class Throwable_DEPRECATED : public std::exception {
public:
    ~Throwable_DEPRECATED() noexcept override = default;
    const char* what() const noexcept override { return "Brennick::System::Throwable_DEPRECATED"; }
};

// An error inside the libraries, never shown to the user: no identifier, no message.
class InternalException_DEPRECATED : public Throwable_DEPRECATED {
public:
    const char* what() const noexcept override { return "Brennick::System::InternalException_DEPRECATED"; }
};

// The user interrupted the running code. Standard, but no user error: it carries no message.
class InterruptException : public std::exception {
public:
    const char* what() const noexcept override { return "Brennick::System::InterruptException"; }
};

// The debugger ended the running code.
class DebugQuitException : public std::exception {
public:
    const char* what() const noexcept override { return "Brennick::System::DebugQuitException"; }
};

} // namespace Brennick::System
