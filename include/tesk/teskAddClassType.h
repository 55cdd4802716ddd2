// The data types named after a class of this system, which other libraries may register for
// a class they define.
#pragma once

#include <tesk/Export.h>

/// Registers the four array types of the class with the full dotted name: its objects in any
/// number, as a scalar, as a vector and as a matrix. In the class's package when it has one,
/// else globally; nothing happens when the class's types are registered already.
TESK_API void teskAddClassType(const char* className);
