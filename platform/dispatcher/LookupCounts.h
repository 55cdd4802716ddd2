// How often the dispatcher looked functions up, for tests that check what is cached.
#pragma once

#include <cstdint>

namespace mdsim {

// Lookups of a file's local functions (Mfh_DOVRIK_fn::lookup_local_function) since the start.
std::uint64_t localFunctionLookups();
// Lookups of function files in a folder (mdGetFcn) since the start.
std::uint64_t functionFileLookups();

} // namespace mdsim
