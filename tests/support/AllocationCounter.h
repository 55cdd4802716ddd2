// Counts the heap allocations of a stretch of test code, so that a test can state that a hot
// path allocates nothing. The support library replaces the global operator new for this.
#pragma once

#include <ut/ut.h>

#include <gtest/gtest.h>

#include <source_location>
#include <utility>

namespace testsupport {

/// Counts the calls of operator new (every form but the aligned ones) made while it lives.
/// Under the address sanitizer, which owns operator new, nothing is counted: count() stays 0
/// and counts() says so.
class AllocationCounter {
public:
    AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// The allocations since the counter was made.
    long count() const;
    /// Whether this build counts at all.
    static bool counts();

private:
    long start_;
};

/// Runs steps with the utilities allocator failing and operator new counted: neither may be
/// asked for memory. Failures name the line of the caller.
template <class Steps>
void expectNoAllocation(Steps&& steps, const std::source_location where = std::source_location::current())
{
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "expectNoAllocation");
    long allocations = 0;
    {
        const AllocationCounter counter;
        utsim::failAllocationAfter(1);
        std::forward<Steps>(steps)();
        utsim::failAllocationAfter(0);
        allocations = counter.count();
    }
    EXPECT_EQ(0, allocations) << "operator new calls";
}

} // namespace testsupport
