/*
 * Turns two running totals, the allocation count and the heap's bytes in use, into differences
 * from the moment a tally is constructed. Reading changes nothing, so tallies may overlap, and
 * bytes go negative when more was freed than taken.
 */
#include "bench/AllocationTally.h"

#include <string>

#include <malloc.h>

#include <ut/ut.h>

namespace tesk::bench {

long heapBytesInUse()
{
    return static_cast<long>(mallinfo2().uordblks);
}

AllocationTally::AllocationTally()
    : start_(utsim::allocationCount())
    , bytesStart_(heapBytesInUse())
{
}

long AllocationTally::allocations() const
{
    return utsim::allocationCount() - start_;
}

long AllocationTally::bytesInUse() const
{
    return heapBytesInUse() - bytesStart_;
}

void reportFootprint(benchmark::State& state, const char* prefix, const Footprint& footprint)
{
    state.counters[std::string(prefix) + "_allocs"] = footprint.allocations;
    state.counters[std::string(prefix) + "_bytes"] = footprint.bytes;
}

} // namespace tesk::bench
