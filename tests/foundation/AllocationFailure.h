// Running a step under each failing allocation in turn.
#pragma once

#include <functional>

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

namespace tesk::test {

// Runs attempt with its n-th allocation failing, n = 1, 2, ... below limit,
// until it gets through; prepare runs before each attempt, outside the
// failing stretch, and checkFailed(n) after each attempt that failed.
// Answers whether an attempt got through.
inline bool failEachAllocationInTurn(long limit, const std::function<void()>& prepare,
    const std::function<void()>& attempt, const std::function<void(long)>& checkFailed)
{
    for (long n = 1; n < limit; ++n) {
        prepare();
        utsim::failAllocationAfter(n);
        bool made = false;
        try {
            attempt();
            made = true;
        } catch (const tesk::COSOutOfMemoryException&) {
        }
        utsim::failAllocationAfter(0);
        if (made)
            return true;
        checkFailed(n);
    }
    return false;
}

} // namespace tesk::test
