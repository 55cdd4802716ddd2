// Utilities stand-in: the older exception bases, kept for internal errors that carry nothing.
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

} // namespace Brennick::System
