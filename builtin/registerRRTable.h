// registerRRTable: the diagnostic classes RRTable and TimeInterval, and the array library's dump
// of object arrays.
#pragma once

namespace tesk {

/// Registers RRTable, then TimeInterval, then the generic dump with the array library. Called
/// once, at start-up, before the standard types: neither class is built here.
void registerRRTable();

/// The dump the array library hands this system's arrays to: operation 0 prints an object
/// array, element by element; 1 the life-cycle state of one object; others nothing. The
/// second pointer is not used; the answer is always null.
void* genericTESKDump(int operation, const void* pointer, const void* unused, const char* label);

} // namespace tesk
