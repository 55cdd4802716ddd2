// The table of built-in class functions that the dispatcher loads from the library: the
// handlers in the order of the dispatcher's own list of their names.
#pragma once

#include <tesk/Export.h>

#include <cstdint>

struct vqArray_tag;

/// A built-in function: (output count, outputs, input count, inputs).
using teskBuiltinHandler = void (*)(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs);

/// What the dispatcher reads: the handlers, then a null; the value that ties them to its list of
/// names; how many there are.
struct teskBuiltinTable {
    const teskBuiltinHandler* handlers;
    std::uint64_t signature;
    int count;
};

/// The handlers, in row order, followed by a null.
TESK_API const teskBuiltinHandler* QueryDVFcns_tesk();
TESK_API const teskBuiltinTable* QueryDVFcnTable_tesk();
