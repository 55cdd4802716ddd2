// The dispatcher's side of the class system's table of built-in functions: its own list of
// their names and the signature of that list, which the library's table must carry.
#pragma once

#include <cstdint>

struct vqArray_tag;
class Mdispatcher;

using mdBuiltinHandler = void (*)(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);

// The table as the library hands it out.
struct mdBuiltinTable {
    const mdBuiltinHandler* handlers;
    std::uint64_t signature;
    int count;
};

namespace mdsim {

// The names of the rows, in row order.
inline constexpr int kClassBuiltinCount = 23;
extern const char* const kClassBuiltinNames[kClassBuiltinCount];

// Registers each row under its name as a built-in; false, with nothing registered, for a table
// of another signature or row count or without its closing null.
bool loadClassBuiltins(Mdispatcher& dispatcher, const mdBuiltinTable* table);

} // namespace mdsim
