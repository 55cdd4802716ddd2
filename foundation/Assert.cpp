/*
 * Reports a failed invariant and ends the process; stderr is flushed first because abort need not
 * do it.
 */
#include "foundation/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace tesk {

void assertionFailed(const char* file, int line, const char* condition, const char* why) noexcept
{
    std::fprintf(stderr, "%s:%d: tesk assertion failed: %s (%s)\n", file, line, condition, why);
    std::fflush(stderr);
    std::abort();
}

} // namespace tesk
