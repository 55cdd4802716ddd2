#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
long gAllocations = 0;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCounts = false;
#else
constexpr bool kCounts = true;

// Replaced for the whole test program: the counter only reads the running total. The
// replacements pair malloc with free themselves; the compiler cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return ::operator new(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    ::operator delete(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    ::operator delete(block);
}
#pragma GCC diagnostic pop
#endif

namespace testsupport {

AllocationCounter::AllocationCounter()
    : start_(gAllocations)
{
}

long AllocationCounter::count() const
{
    return gAllocations - start_;
}

bool AllocationCounter::counts()
{
    return kCounts;
}

} // namespace testsupport
