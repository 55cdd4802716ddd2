#include <gtest/gtest.h>

#include "ut/ut.h"
#include "ut/utInterruptMode.h"

#include <stdexcept>

TEST(UtAllocator, FailureSwitchFailsExactlyTheNthAllocation)
{
    const long live = utsim::liveBlocks();
    utsim::failAllocationAfter(2);
    void* first = utCalloc(1, 8);
    void* second = utMalloc(8);
    void* third = utCalloc(2, 4);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    utFree(first);
    utFree(third);
    EXPECT_EQ(utsim::liveBlocks(), live);
}

TEST(UtAllocator, OverflowingCallocFails)
{
    EXPECT_EQ(utCalloc(SIZE_MAX / 2, 4), nullptr);
}

TEST(UtPrintf, CaptureNestsAndRestores)
{
    utsim::OutputCapture outer;
    utPrintf("a%d", 1);
    {
        utsim::OutputCapture inner;
        utPrintf("%s", "b");
        EXPECT_EQ(inner.text(), "b");
    }
    utPrintf("c");
    EXPECT_EQ(outer.text(), "a1c");
}

TEST(UtStrings, NullCountsAsEmpty)
{
    EXPECT_EQ(utStrlen(nullptr), 0u);
    EXPECT_EQ(utStrncmp(nullptr, "", 3), 0);
    EXPECT_EQ(utStrncmpi("ABC", "abd", 2), 0);
    EXPECT_LT(utStrncmpi("ABC", "abd", 3), 0);
    EXPECT_EQ(ut_hash_string(nullptr, 0), ut_hash_string("", 0));
}

TEST(UtInterruptMode, HeldForTheScopeAndRestoredOnEveryWayOut)
{
    EXPECT_EQ(utsim::interruptMode(), 1);
    {
        utInterruptMode held(0);
        EXPECT_EQ(utsim::interruptMode(), 0);
        try {
            utInterruptMode inner(2);
            EXPECT_EQ(utsim::interruptMode(), 2);
            throw std::runtime_error("load failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(utsim::interruptMode(), 0);
    }
    EXPECT_EQ(utsim::interruptMode(), 1);
}
