// Folder names made from a sign and a name, short ones without an allocation.
#include "foundation/FolderNameBuffer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/AllocationCounter.h"

using tesk::FolderNameBuffer;

TEST(FolderNameBufferTest, TextsUpTo63CharactersAllocateNothingLongerOnesAreWhole)
{
    struct Case {
        char sign;
        std::string name;
        long allocations;
    };
    const std::string long62(62, 'q');
    // The sign counts towards the limit unless it is '\0'. So '+' with 62 characters makes 63 and
    // fits, '@' with 63 makes 64 and allocates once, while '\0' with 63 still fits and with 64
    // does not.
    for (const Case& row : { Case { '+', "pkg", 0 }, Case { '@', "", 0 }, Case { '\0', "p.q.C", 0 },
             Case { '+', long62, 0 }, Case { '\0', long62 + "x", 0 }, Case { '@', long62 + "x", 1 },
             Case { '\0', long62 + "xy", 1 } }) {
        const std::string expected = (row.sign ? std::string(1, row.sign) : std::string()) + row.name;
        std::string seen;
        std::size_t size = 0;
        long allocations = 0;
        {
            // Counting starts before the buffer is built and is read before the text is copied
            // into seen, because that string may allocate too.
            const testsupport::AllocationCounter counter;
            const FolderNameBuffer text(row.sign, row.name);
            allocations = counter.count();
            seen = text.c_str();
            size = text.size();
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(size, expected.size());
        EXPECT_EQ(allocations, row.allocations) << expected.size() << " characters";
    }
}
