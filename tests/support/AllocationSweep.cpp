/*
 * Finds out what a piece of library code does when one of its allocations fails, trying them one
 * after another. Both drivers rest on attemptWithFailure, which arms the failure switch, runs the
 * attempt and sorts the result into got through, out of memory or another error.
 * failEachAllocationInTurn repeats that in the calling process until an attempt gets through.
 * sweepAllocationFailures counts the allocations of an undisturbed run in a child, then gives each
 * number a child that reports a SweepCode.
 */
#include "tests/support/AllocationSweep.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <typeinfo>

#include <gtest/gtest.h>

#include <fl/except.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSMsgException.h>
#include <ut/ut.h>
#include <vq/vqError.h>

#include "sim/ChildProcess.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ExpectError.h"

namespace testsupport {

namespace {

// What a child reports after its attempt.
enum SweepCode {
    kGotThrough = 0,
    kRaisedOutOfMemory = 1,
    kRaisedAnotherError = 2,
    kUnsoundState = 3,
};

// Children at a time: enough to keep a core busy while others fork.
constexpr long kBatch = 8;

// The parent reads only a code and a leak flag, so the child prints the description itself.
void tell(const AllocationRoad& road, long n, const std::string& what)
{
    std::fprintf(stderr, "%s, allocation %ld: %s\n", road.name.c_str(), n, what.c_str());
}

int attemptInChild(const AllocationRoad& road, long n)
{
    road.prepare();
    const FailedAttempt failed = attemptWithFailure(n, road.attempt);
    if (!failed.otherError.empty()) {
        tell(road, n, failed.otherError);
        return kRaisedAnotherError;
    }
    // Runs in the same child with the switch already off, and is skipped when another error was
    // raised.
    const std::string fault = road.check(failed.outOfMemory);
    if (!fault.empty()) {
        tell(road, n, fault);
        return kUnsoundState;
    }
    return failed.outOfMemory ? kRaisedOutOfMemory : kGotThrough;
}

} // namespace

FailedAttempt attemptWithFailure(long n, const std::function<void()>& attempt, utsim::AllocationReach reach)
{
    FailedAttempt outcome;
    utsim::failAllocationAfter(n, reach);
    try {
        attempt();
        outcome.gotThrough = true;
    } catch (const tesk::COSOutOfMemoryException&) {
        outcome.outOfMemory = true;
    } catch (const fl::except::IUserException& error) {
        // An error raised before the n-th allocation leaves the switch armed, and the strings
        // built below would then hit it.
        utsim::failAllocationAfter(0);
        // The array library raises its own error when its storage fails; the library raises the
        // catalogue's where it reports through the array library.
        if (error.GetID() == vq::kErrOutOfMemory
            || error.GetID() == component_DOVRIK::catalog_class::key_OutOfMemory().getName())
            outcome.outOfMemory = true;
        else
            outcome.otherError = typeName(typeid(error)) + " " + error.GetID() + ": " + error.GetMessageTxt();
    } catch (const std::exception& error) {
        // A std::bad_alloc that arrives here untranslated counts as another error, not as out of
        // memory.
        utsim::failAllocationAfter(0);
        outcome.otherError = typeName(typeid(error)) + ": " + error.what();
    }
    // An attempt with fewer than n allocations ends with the switch still armed; left on, it would
    // fail an allocation of the caller.
    utsim::failAllocationAfter(0);
    return outcome;
}

bool failEachAllocationInTurn(long limit, const std::function<void()>& prepare,
    const std::function<void()>& attempt, const std::function<void(long)>& checkFailed,
    utsim::AllocationReach reach)
{
    // If an attempt makes three allocations and absorbs no failure, n = 1, 2 and 3 fail and n = 4
    // gets through, so limit must be at least 5 for the answer to be true.
    for (long n = 1; n < limit; ++n) {
        prepare();
        const FailedAttempt failed = attemptWithFailure(n, attempt, reach);
        if (failed.gotThrough)
            return true;
        EXPECT_EQ(failed.otherError, "") << "allocation " << n;
        checkFailed(n);
    }
    return false;
}

long sweepAllocationFailures(const AllocationRoad& road)
{
    const tesk::sim::ChildOutcome clean = tesk::sim::runInChild([&road] {
        // Prepared before the counter starts, as attemptInChild prepares before arming the switch,
        // so both number the allocations alike.
        road.prepare();
        const AllocationCounter counter;
        try {
            road.attempt();
        } catch (...) {
            return -2;
        }
        return static_cast<int>(counter.count());
    });
    EXPECT_FALSE(clean.leaked) << road.name << ": the run without failures leaks";
    if (clean.code < 0) {
        ADD_FAILURE() << road.name << ": the run without failures fails (" << clean.code << ")";
        return 0;
    }
    const long allocations = clean.code;
    long raised = 0;
    // With 20 allocations the batches start at 1, 9 and 17 and hold 8, 8 and 4 children.
    for (long first = 1; first <= allocations; first += kBatch) {
        const long count = std::min(kBatch, allocations + 1 - first);
        const auto outcomes
            = tesk::sim::runInChildren(first, count, [&road](long n) { return attemptInChild(road, n); });
        for (long i = 0; i < count; ++i) {
            const tesk::sim::ChildOutcome& outcome = outcomes[static_cast<std::size_t>(i)];
            const long n = first + i;
            EXPECT_NE(outcome.code, tesk::sim::ChildOutcome::kNoReport)
                << road.name << ": allocation " << n << " crashed the process";
            EXPECT_NE(outcome.code, kRaisedAnotherError)
                << road.name << ": allocation " << n << " raised another error";
            EXPECT_NE(outcome.code, kUnsoundState)
                << road.name << ": allocation " << n << " left unsound state";
            EXPECT_FALSE(outcome.leaked) << road.name << ": allocation " << n << " leaked";
            // An absorbed failure passes too but is not counted, so raised may end below
            // allocations.
            if (outcome.code == kRaisedOutOfMemory)
                ++raised;
        }
    }
    std::printf("[  sweep   ] %s: %ld allocations failed in turn, %ld raised out of memory\n",
        road.name.c_str(), allocations, raised);
    return allocations;
}

} // namespace testsupport
