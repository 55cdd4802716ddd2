// Utilities stand-in: memory, strings, hashing, printing and numbered message tables.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" {

// Memory. Every block is counted so tests can see what is still live.
void* utMalloc(std::size_t size);
void* utCalloc(std::size_t count, std::size_t size);
void* utRealloc(void* block, std::size_t size);
void utFree(void* block);

// Strings; a null text counts as "".
std::size_t utStrlen(const char* text);
char* utStrdup(const char* text);
int utStrncmp(const char* a, const char* b, std::size_t n);
int utStrncmpi(const char* a, const char* b, std::size_t n);
// True when the pattern (extended regular expression) is found anywhere in the
// text; a null text or pattern counts as "". A pattern that does not compile
// raises std::invalid_argument.
bool utRegexp(const char* text, const char* pattern);

// Hashing (32-bit FNV-1a folded with the seed).
std::uint32_t ut_hash_string(const char* text, std::uint32_t seed);
std::uint32_t ut_hash_stringi(const char* text, std::uint32_t seed);
std::uint32_t ut_hash_int(std::uint32_t h, int value);
std::uint32_t ut_hash_uint(std::uint32_t h, unsigned value);
std::uint32_t ut_hash_pointer(std::uint32_t h, const void* p);
std::size_t ut_hash_next_quasiprime(std::size_t n, int direction);

// Printing: everything the library prints goes through here.
int utPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int utVprintf(const char* format, std::va_list args);
bool utPrintfIsHot();

// Performance timing: clears and shows the collected timings. This stand-in collects none and
// counts the calls.
void utTimeInfoClear();
void utTimeInfoDisplay();

} // extern "C"

namespace utsim {

// The allocators that ask the failure switch.
enum class AllocationSource {
    utilities, // this allocator
    other, // the array stand-in's storage and, in the test programs, the global operator new
};
// How far the switch reaches.
enum class AllocationReach {
    everything,
    // Only this allocator's calls count down: for the older sweeps whose roads are not yet
    // sound when operator new fails too.
    utilitiesOnly,
};

// Makes the n-th allocation from now (1 = the next) fail; 0 turns failures off.
void failAllocationAfter(long n, AllocationReach reach = AllocationReach::everything);
// Counts one allocation and answers whether it is the one the switch fails.
bool allocationFails(AllocationSource source = AllocationSource::utilities);
// Allocations counted by the switch since the process started, failed ones included.
long allocationCount();
// Live blocks handed out by the allocator and not yet freed.
long liveBlocks();

// Collects everything utPrintf prints while it lives; nests.
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;
    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }

private:
    friend int ::utVprintf(const char*, std::va_list);
    std::string text_;
    OutputCapture* previous_;
};

void setPrintfIsHot(bool hot);

// Calls of utTimeInfoClear and utTimeInfoDisplay so far.
int timeInfoClears();
int timeInfoDisplays();

} // namespace utsim
