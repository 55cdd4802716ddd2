// TESK_ASSERT: an invariant checked in debug and sanitizer builds, with the
// reason printed when it fails; release builds (NDEBUG) compile it out.
#pragma once

namespace tesk {

/// Prints "file:line: tesk assertion failed: condition (why)" and aborts.
[[noreturn]] void assertionFailed(
    const char* file, int line, const char* condition, const char* why) noexcept;

} // namespace tesk

#ifdef NDEBUG
// The condition stays an unevaluated operand so it is still compiled and its
// names are used, yet costs nothing.
#define TESK_ASSERT(cond, why) static_cast<void>(sizeof(static_cast<bool>(cond)))
#else
#define TESK_ASSERT(cond, why)                                                                               \
    (static_cast<bool>(cond) ? static_cast<void>(0) : ::tesk::assertionFailed(__FILE__, __LINE__, #cond, why))
#endif
