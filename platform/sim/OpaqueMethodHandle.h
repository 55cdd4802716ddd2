// Opaque method functions as the dispatcher makes them for a class and method name.
#pragma once

#include <memory>

#include "dispatcher/Mfh_opaque.h"

namespace tesk::sim {

/// The dispatcher's function for the method of the class (a package function, for static),
/// holding the library's method array; null when the library has no method array for it.
std::unique_ptr<Mfh_opaque_static> makeOpaqueMethodHandle(
    const char* className, const char* methodName, bool isStatic = false);

} // namespace tesk::sim
