#include <gtest/gtest.h>

#include "ut/utmessages.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace {

const std::uint32_t kNumbers[] = { 0x7a0001, 0x7a0002 };
const char* const kIds[] = { "FIRST", "SECOND" };
const char* const kTexts[] = { "Hello %s, you are %d.", "A fixed text." };
const ut_message_table kTable = { 2, 0x7a, kNumbers, kIds, kTexts, "" };

int format(char* buffer, std::size_t size, unsigned long number, ...)
{
    std::va_list args;
    va_start(args, number);
    const int n = ut_vsprintm(utGetMessageContext(), buffer, size, number, args);
    va_end(args);
    return n;
}

TEST(UtMessages, RegisteredRowsFormatAndRegisteringAgainIsAccepted)
{
    ASSERT_EQ(ut_mem_add_primary_message_table(utGetMemoryContext(), &kTable), 0);
    ASSERT_EQ(ut_mem_add_primary_message_table(utGetMemoryContext(), &kTable), 0);
    char buffer[64];
    EXPECT_EQ(format(buffer, sizeof buffer, 0x7a0001ul, "Ann", 7), 21);
    EXPECT_STREQ(buffer, "Hello Ann, you are 7.");
    format(buffer, sizeof buffer, 0x7a0002ul);
    EXPECT_STREQ(buffer, "A fixed text.");
}

TEST(UtMessages, UnknownNumberIsReportedInTheBuffer)
{
    ut_mem_add_primary_message_table(utGetMemoryContext(), &kTable);
    char buffer[80];
    EXPECT_EQ(format(buffer, sizeof buffer, 0x7a0003ul), -1);
    EXPECT_NE(std::string(buffer).find("0x7a0003"), std::string::npos);
}

TEST(UtMessages, LongTextsAreCutAndAlwaysTerminated)
{
    ut_mem_add_primary_message_table(utGetMemoryContext(), &kTable);
    char buffer[8] = "XXXXXXX";
    EXPECT_EQ(format(buffer, sizeof buffer, 0x7a0002ul), 13);
    EXPECT_STREQ(buffer, "A fixed");
    char tiny[1] = { 'X' };
    format(tiny, sizeof tiny, 0x7a0002ul);
    EXPECT_EQ(tiny[0], '\0');
    char untouched[2] = { 'X', 'Y' };
    EXPECT_EQ(format(untouched, 0, 0x7a0002ul), -1);
    EXPECT_EQ(untouched[0], 'X');
    EXPECT_EQ(format(nullptr, 16, 0x7a0002ul), -1);
}

TEST(UtMessages, MalformedTablesAreRefused)
{
    // Numbers of their own: the other tests of the process may have added kTable.
    static const std::uint32_t refusedNumbers[] = { 0x7b0001 };
    const ut_message_table noTexts = { 1, 0x7b, refusedNumbers, kIds, nullptr, "" };
    EXPECT_EQ(ut_mem_add_primary_message_table(utGetMemoryContext(), &noTexts), -1);
    EXPECT_EQ(ut_mem_add_primary_message_table(utGetMemoryContext(), nullptr), -1);
    EXPECT_EQ(ut_mem_add_primary_message_table(nullptr, &kTable), -1);
    char buffer[80];
    // The refused table's rows are not found.
    EXPECT_EQ(format(buffer, sizeof buffer, 0x7b0001ul, "x", 1), -1);
}

} // namespace
