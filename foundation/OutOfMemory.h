// translateOutOfMemory: the one place where the standard library's allocation
// failure becomes the library's out-of-memory error.
#pragma once

#include <new>
#include <utility>

#include <tesk/COSMsgException.h>

namespace tesk {

/// Runs work and gives back its result; a std::bad_alloc from it leaves as
/// COSOutOfMemoryException, every other error unchanged.
template <typename Work>
decltype(auto) translateOutOfMemory(Work&& work)
{
    try {
        return std::forward<Work>(work)();
    } catch (const std::bad_alloc&) {
        throw COSOutOfMemoryException();
    }
}

} // namespace tesk
