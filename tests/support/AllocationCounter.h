// Counts the heap allocations of a stretch of test code, so that a test can state that a hot
// path allocates nothing. The support library replaces the global operator new so that it
// counts on the utilities allocator's failure switch, as that allocator does.
#pragma once

#include <ut/ut.h>

#include <gtest/gtest.h>

#include <source_location>
#include <utility>

namespace testsupport {

/// Counts the allocations made while it lives: the utilities allocator's, the array storage's
/// and the calls of operator new (every form but the aligned ones).
class AllocationCounter {
public:
    AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// The allocations since the counter was made.
    long count() const;

private:
    long start_;
};

/// Runs steps with allocations counted: none may be made. Failures name the line of the caller.
template <class Steps>
void expectNoAllocation(Steps&& steps, const std::source_location where = std::source_location::current())
{
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "expectNoAllocation");
    long allocations = 0;
    {
        const AllocationCounter counter;
        std::forward<Steps>(steps)();
        allocations = counter.count();
    }
    EXPECT_EQ(0, allocations) << "allocations";
}

} // namespace testsupport
