// How gtest prints a name: its text in quotes, or <empty>, in place of the pointer it wraps.
#pragma once

#include <tesk/COSNameID.h>

#include <ostream>

namespace tesk {

// Beside the class, where gtest looks for it.
void PrintTo(const COSNameID& name, std::ostream* out);

} // namespace tesk
