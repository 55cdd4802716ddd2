// The global allocation functions of every test and benchmark program, replaced so that the
// utilities allocator's failure switch reaches operator new, and with it the standard
// containers: each call counts on the switch and throws when it is the one to fail. Every form
// but the aligned ones is replaced. No test framework here: the benchmarks count with it too.
#include <ut/ut.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own functions stay the ones that allocate, so that it still sees a
// block made by new[] and freed by delete, or one made by new and freed by free. Its deletes
// are not replaced at all.
template <class Function>
Function sanitizerFunction(const char* symbol)
{
    void* found = dlsym(RTLD_NEXT, symbol);
    if (!found)
        std::abort();
    return reinterpret_cast<Function>(found);
}

using Allocate = void* (*)(std::size_t);
using AllocateNothrow = void* (*)(std::size_t, const std::nothrow_t&) noexcept;

void* allocateSingle(std::size_t size)
{
    static const auto next = sanitizerFunction<Allocate>("_Znwm");
    return next(size);
}
void* allocateArray(std::size_t size)
{
    static const auto next = sanitizerFunction<Allocate>("_Znam");
    return next(size);
}
void* allocateSingle(std::size_t size, const std::nothrow_t& tag) noexcept
{
    static const auto next = sanitizerFunction<AllocateNothrow>("_ZnwmRKSt9nothrow_t");
    return next(size, tag);
}
void* allocateArray(std::size_t size, const std::nothrow_t& tag) noexcept
{
    static const auto next = sanitizerFunction<AllocateNothrow>("_ZnamRKSt9nothrow_t");
    return next(size, tag);
}
#else
void* allocateSingle(std::size_t size)
{
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void* allocateArray(std::size_t size)
{
    return allocateSingle(size);
}
void* allocateSingle(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}
void* allocateArray(std::size_t size, const std::nothrow_t& tag) noexcept
{
    return allocateSingle(size, tag);
}
#endif

} // namespace

void* operator new(std::size_t size)
{
    if (utsim::allocationFails(utsim::AllocationSource::other))
        throw std::bad_alloc();
    return allocateSingle(size);
}
void* operator new[](std::size_t size)
{
    if (utsim::allocationFails(utsim::AllocationSource::other))
        throw std::bad_alloc();
    return allocateArray(size);
}
void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept
{
    return utsim::allocationFails(utsim::AllocationSource::other) ? nullptr : allocateSingle(size, tag);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return utsim::allocationFails(utsim::AllocationSource::other) ? nullptr : allocateArray(size, tag);
}

#if !defined(__SANITIZE_ADDRESS__)
// The replacements pair malloc with free themselves; the compiler cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
#pragma GCC diagnostic pop
#endif
