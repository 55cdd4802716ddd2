// AllocationTally: the heap allocations and bytes of a stretch of benchmark code.
#pragma once

#include <cstddef>

#include <benchmark/benchmark.h>

namespace tesk::bench {

/// Counts, while it lives, the allocations the allocation switch counts (operator new, the
/// utilities allocator and the array storage), and the bytes the heap holds in use.
/// Bytes are read from the heap itself, so they include what every allocator adds to a block.
class AllocationTally {
public:
    AllocationTally();

    long allocations() const;
    long bytesInUse() const;

private:
    long start_;
    long bytesStart_;
};

/// The heap's bytes in use now, over every allocator.
long heapBytesInUse();

/// The allocations and bytes that one more of something costs, measured by making many of them
/// and holding them alive together.
struct Footprint {
    double allocations = 0;
    double bytes = 0;
};

/// Reports a footprint as the run's counters, named prefix + "_allocs" and prefix + "_bytes".
void reportFootprint(benchmark::State& state, const char* prefix, const Footprint& footprint);

} // namespace tesk::bench
