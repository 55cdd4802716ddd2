#include "ut/ut.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long gFailAfter = 0;
utsim::AllocationReach gReach = utsim::AllocationReach::everything;
long gAllocations = 0;
long gLiveBlocks = 0;
bool gPrintfIsHot = false;
utsim::OutputCapture* gCapture = nullptr;

// A small header keeps the count of live blocks exact across utRealloc.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
    // The size class whose room the piece has, or 0 when it has just the room asked for.
    std::size_t sizeClass;
};

void* fromHeader(BlockHeader* h)
{
    return h + 1;
}
BlockHeader* toHeader(void* p)
{
    return static_cast<BlockHeader*>(p) - 1;
}

// FNV-1a over the text's bytes, each passed through fold first.
template <class Fold>
std::uint32_t hashText(const char* text, std::uint32_t seed, Fold fold)
{
    std::uint32_t h = 2166136261u ^ seed;
    for (const char* p = text ? text : ""; *p; ++p) {
        h ^= fold(static_cast<unsigned char>(*p));
        h *= 16777619u;
    }
    return h;
}

// Small pieces freed lately, kept per thread and size class for the next request of that class:
// objects made and freed in numbers then cost no trip through the C library. Every request
// still passes the failure switch and the live count first. Under the address sanitizer every
// piece goes back at once, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFreedPieces = false;
#else
constexpr bool kKeepFreedPieces = true;
#endif
constexpr std::size_t kClassBytes = 16;
// Up to 512 bytes: a listener table (51 bucket heads) comes and goes with an object's only
// listener.
constexpr std::size_t kSmallClasses = 32;
constexpr unsigned kKeptPerClass = 8;

struct FreedPieces {
    BlockHeader* first[kSmallClasses + 1] = {};
    unsigned count[kSmallClasses + 1] = {};

    FreedPieces() = default;
    FreedPieces(const FreedPieces&) = delete;
    FreedPieces& operator=(const FreedPieces&) = delete;
    // Blocks freed later in the thread's end (by static objects, for instance) find the lists
    // full and go straight back.
    ~FreedPieces()
    {
        for (std::size_t sizeClass = 0; sizeClass <= kSmallClasses; ++sizeClass) {
            for (BlockHeader* piece = first[sizeClass]; piece;) {
                BlockHeader* next = *static_cast<BlockHeader**>(fromHeader(piece));
                std::free(piece);
                piece = next;
            }
            first[sizeClass] = nullptr;
            count[sizeClass] = kKeptPerClass;
        }
    }
};
thread_local FreedPieces tFreed;

// The class of a request: 0 for none (empty or too large to keep), else its room in steps.
std::size_t sizeClassOf(std::size_t bytes)
{
    if (!kKeepFreedPieces || bytes == 0 || bytes > kSmallClasses * kClassBytes)
        return 0;
    return (bytes + kClassBytes - 1) / kClassBytes;
}

BlockHeader* takePiece(std::size_t bytes)
{
    const std::size_t sizeClass = sizeClassOf(bytes);
    BlockHeader* h = nullptr;
    if (sizeClass != 0 && tFreed.first[sizeClass]) {
        h = tFreed.first[sizeClass];
        tFreed.first[sizeClass] = *static_cast<BlockHeader**>(fromHeader(h));
        --tFreed.count[sizeClass];
    } else {
        const std::size_t room = sizeClass != 0 ? sizeClass * kClassBytes : bytes;
        h = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + room));
        if (!h)
            return nullptr;
    }
    h->size = bytes;
    h->sizeClass = sizeClass;
    return h;
}

void givePiece(BlockHeader* h)
{
    const std::size_t sizeClass = h->sizeClass;
    if (sizeClass != 0 && tFreed.count[sizeClass] < kKeptPerClass) {
        *static_cast<BlockHeader**>(fromHeader(h)) = tFreed.first[sizeClass];
        tFreed.first[sizeClass] = h;
        ++tFreed.count[sizeClass];
        return;
    }
    std::free(h);
}

// The failure switch's test, counted like any other request.
inline bool requestFails(utsim::AllocationSource source)
{
    ++gAllocations;
    if (gReach == utsim::AllocationReach::utilitiesOnly && source != utsim::AllocationSource::utilities)
        return false;
    return gFailAfter > 0 && --gFailAfter == 0;
}

} // namespace

extern "C" {

void* utMalloc(std::size_t size)
{
    if (requestFails(utsim::AllocationSource::utilities))
        return nullptr;
    BlockHeader* h = takePiece(size);
    if (!h)
        return nullptr;
    ++gLiveBlocks;
    return fromHeader(h);
}

void* utCalloc(std::size_t count, std::size_t size)
{
    // Checked without a division: every zero-filled block passes here.
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes) || bytes > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    if (requestFails(utsim::AllocationSource::utilities))
        return nullptr;
    // The C library's calloc never serves from its per-thread cache, so a small block costs
    // a bin search every time; a piece and a fill do not. Large blocks keep calloc, which may
    // hand out pages that are zero already. Only the caller's part is filled: a fill of the
    // whole piece would be folded back into calloc by the compiler.
    constexpr std::size_t kSmallBlock = 1024;
    BlockHeader* h = nullptr;
    if (bytes <= kSmallBlock) {
        h = takePiece(bytes);
        if (h)
            std::memset(fromHeader(h), 0, bytes);
    } else {
        h = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + bytes));
        if (h) {
            h->size = bytes;
            h->sizeClass = 0;
        }
    }
    if (!h)
        return nullptr;
    ++gLiveBlocks;
    return fromHeader(h);
}

void* utRealloc(void* block, std::size_t size)
{
    if (!block)
        return utMalloc(size);
    if (utsim::allocationFails())
        return nullptr;
    auto* h = static_cast<BlockHeader*>(std::realloc(toHeader(block), sizeof(BlockHeader) + size));
    if (!h)
        return nullptr;
    h->size = size;
    h->sizeClass = 0;
    return fromHeader(h);
}

void utFree(void* block)
{
    if (!block)
        return;
    --gLiveBlocks;
    givePiece(toHeader(block));
}

std::size_t utStrlen(const char* text)
{
    return text ? std::strlen(text) : 0;
}

char* utStrdup(const char* text)
{
    const std::size_t n = utStrlen(text);
    auto* copy = static_cast<char*>(utMalloc(n + 1));
    if (!copy)
        return nullptr;
    if (n)
        std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

int utStrncmp(const char* a, const char* b, std::size_t n)
{
    if (n == 0)
        return 0;
    return std::strncmp(a ? a : "", b ? b : "", n);
}

int utStrncmpi(const char* a, const char* b, std::size_t n)
{
    if (n == 0)
        return 0;
    a = a ? a : "";
    b = b ? b : "";
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

std::uint32_t ut_hash_string(const char* text, std::uint32_t seed)
{
    return hashText(text, seed, [](unsigned char c) { return c; });
}

std::uint32_t ut_hash_stringi(const char* text, std::uint32_t seed)
{
    return hashText(text, seed, [](unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); });
}

std::uint32_t ut_hash_uint(std::uint32_t h, unsigned value)
{
    h ^= value + 0x9e3779b9u + (h << 6) + (h >> 2);
    return h;
}

std::uint32_t ut_hash_int(std::uint32_t h, int value)
{
    return ut_hash_uint(h, static_cast<unsigned>(value));
}

std::uint32_t ut_hash_pointer(std::uint32_t h, const void* p)
{
    const auto v = reinterpret_cast<std::uintptr_t>(p);
    h = ut_hash_uint(h, static_cast<unsigned>(v));
    return ut_hash_uint(h, static_cast<unsigned>(v >> 32));
}

std::size_t ut_hash_next_quasiprime(std::size_t n, int direction)
{
    // A number with no factor below 32 is good enough as a bucket count.
    auto quasiPrime = [](std::size_t v) {
        if (v < 2)
            return false;
        for (std::size_t d = 2; d < 32 && d < v; ++d)
            if (v % d == 0)
                return false;
        return true;
    };
    if (n < 2)
        n = 2;
    while (!quasiPrime(n))
        n = direction < 0 && n > 2 ? n - 1 : n + 1;
    return n;
}

int utVprintf(const char* format, std::va_list args)
{
    std::va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0)
        return n;
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    if (gCapture)
        gCapture->text_.append(buffer.data(), static_cast<std::size_t>(n));
    else
        std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), stdout);
    return n;
}

int utPrintf(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int n = utVprintf(format, args);
    va_end(args);
    return n;
}

bool utPrintfIsHot()
{
    return gPrintfIsHot;
}

} // extern "C"

namespace utsim {

void failAllocationAfter(long n, AllocationReach reach)
{
    gFailAfter = n;
    gReach = reach;
}
bool allocationFails(AllocationSource source)
{
    return requestFails(source);
}
long allocationCount()
{
    return gAllocations;
}
long liveBlocks()
{
    return gLiveBlocks;
}
void setPrintfIsHot(bool hot)
{
    gPrintfIsHot = hot;
}

OutputCapture::OutputCapture()
    : previous_(gCapture)
{
    gCapture = this;
}
OutputCapture::~OutputCapture()
{
    gCapture = previous_;
}

} // namespace utsim
