/*
 * Measures allocations as the difference between two readings of one running count.
 */
#include "tests/support/AllocationCounter.h"

namespace testsupport {

AllocationCounter::AllocationCounter()
    : start_(utsim::allocationCount())
{
}

long AllocationCounter::count() const
{
    return utsim::allocationCount() - start_;
}

} // namespace testsupport
