// Failing each allocation of a road in turn: in the test's own process, or each time in a child
// process of its own, where the leak checker sees what a failure loses.
#pragma once

#include <functional>
#include <string>

#include <ut/ut.h>

namespace testsupport {

/// How an attempt with one failing allocation ended.
struct FailedAttempt {
    /// The attempt got through: the failure was absorbed, or came after its last allocation.
    bool gotThrough = false;
    /// It raised the library's out-of-memory error, or the array library's own.
    bool outOfMemory = false;
    /// Any other error, described; empty when there was none.
    std::string otherError;
};

/// Runs attempt with its n-th allocation failing and turns the switch off again.
FailedAttempt attemptWithFailure(long n, const std::function<void()>& attempt,
    utsim::AllocationReach reach = utsim::AllocationReach::everything);

/// Runs attempt with its n-th allocation failing, n = 1, 2, ... below limit, until it gets
/// through; prepare runs before each attempt, outside the failing stretch, and checkFailed(n)
/// after each attempt that failed. An error other than out of memory is the test's failure.
/// Answers whether an attempt got through.
bool failEachAllocationInTurn(long limit, const std::function<void()>& prepare,
    const std::function<void()>& attempt, const std::function<void(long)>& checkFailed,
    utsim::AllocationReach reach = utsim::AllocationReach::everything);

/// A road through the library, with what it needs and what must hold after it.
struct AllocationRoad {
    /// Names the road in failure messages and in the printed count.
    std::string name;
    /// Runs before the failing stretch: builds what the road needs.
    std::function<void()> prepare;
    /// The road itself, run with one of its allocations failing.
    std::function<void()> attempt;
    /// Runs after the attempt with the switch off: raised says whether the attempt raised the
    /// out-of-memory error (or got through, a failure it may absorb). Answers what is wrong
    /// with the state, empty when it is sound.
    std::function<std::string(bool raised)> check;
};

/// Counts the allocations of a clean run of the road, then, for each of them, runs the road in
/// a child with that allocation failing. Each must raise out of memory (or get through), pass
/// the road's check, not crash and, in a build with the leak checker, leak nothing. Prints the
/// number of allocations failed (none for a road that allocates nothing) and returns it;
/// failures are the test's.
long sweepAllocationFailures(const AllocationRoad& road);

} // namespace testsupport
