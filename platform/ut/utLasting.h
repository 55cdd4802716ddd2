// State of the stand-ins that lives as long as the process.
#pragma once

#include <new>

namespace ut {

/// The one T, made in static storage on first use and never destroyed: arrays kept in the
/// library's own statics may still reach it at exit, and making it has no allocation to fail on
/// (T's default constructor must not allocate).
template <class T>
T& lasting()
{
    alignas(T) static unsigned char storage[sizeof(T)];
    static T* const made = new (storage) T();
    return *made;
}

} // namespace ut
