#include <gtest/gtest.h>

#include "ut/ut.h"
#include "ut/utInterruptMode.h"

#include <cstring>
#include <stdexcept>
#include <vector>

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

// Freed small blocks may be handed out again: whatever they held before, a zero-filled request
// gets zeros in all its bytes, every size gets its full room, and growing one keeps its bytes.
TEST(UtAllocator, ReusedBlocksAreZeroFilledAndKeepTheirRoom)
{
    const long live = utsim::liveBlocks();
    for (const std::size_t size : { 1u, 15u, 16u, 17u, 100u, 255u, 256u, 257u, 1024u, 2000u }) {
        SCOPED_TRACE(size);
        // More blocks than are kept per size, smaller and larger ones of the same step among them.
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 20; ++i) {
            const std::size_t bytes = i % 2 ? size : size + 1;
            auto* block = static_cast<unsigned char*>(utMalloc(bytes));
            ASSERT_NE(block, nullptr);
            std::memset(block, 0xAB, bytes);
            blocks.push_back(block);
        }
        for (unsigned char* block : blocks)
            utFree(block);
        blocks.clear();
        for (int i = 0; i < 20; ++i) {
            const std::size_t bytes = i % 2 ? size + 1 : size;
            auto* block = static_cast<unsigned char*>(utCalloc(1, bytes));
            ASSERT_NE(block, nullptr);
            for (std::size_t b = 0; b < bytes; ++b)
                ASSERT_EQ(block[b], 0) << "byte " << b;
            std::memset(block, 0xCD, bytes);
            blocks.push_back(block);
        }
        auto* grown = static_cast<unsigned char*>(utRealloc(blocks.back(), 3 * size + 1));
        ASSERT_NE(grown, nullptr);
        blocks.back() = grown;
        EXPECT_EQ(grown[size - 1], 0xCD);
        std::memset(grown, 0xEF, 3 * size + 1);
        for (unsigned char* block : blocks)
            utFree(block);
        EXPECT_EQ(utsim::liveBlocks(), live);
    }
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
