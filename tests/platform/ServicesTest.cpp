// Feature switches and commands the host drives.
#include <gtest/gtest.h>

#include "services/Command.h"
#include "services/Feature.h"
#include "ut/ut.h"

#include <stdexcept>
#include <vector>

namespace {

std::vector<int>& setterLog()
{
    static std::vector<int> log;
    return log;
}

void recordValue(int value)
{
    setterLog().push_back(value);
    // The setter already sees the new value.
    EXPECT_EQ(svIsFeatureEnabled("Recorded"), value);
}

void refuseValue(int value)
{
    if (value > 1)
        throw std::runtime_error("refused");
}

TEST(SvFeature, HostChangeRunsTheSetterAndTheValueFollows)
{
    svRegisterFeature("Recorded", 0, recordValue, nullptr);
    svRegisterFeature("Plain", 1, nullptr, nullptr);
    svRegisterFeature("Strict", 1, refuseValue, nullptr);
    struct Row {
        const char* label;
        const char* name;
        int value;
        bool known;
        int enabled;
    } rows[] = {
        { "setter told", "Recorded", 1, true, 1 },
        { "setter told again", "Recorded", 0, true, 0 },
        { "no setter", "Plain", 0, true, 0 },
        { "setter accepts", "Strict", 0, true, 0 },
        { "unknown", "Missing", 1, false, 0 },
        { "null name", nullptr, 1, false, 0 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(svsim::setFeature(row.name, row.value), row.known) << row.label;
        EXPECT_EQ(svIsFeatureEnabled(row.name), row.enabled) << row.label;
    }
    EXPECT_EQ(setterLog(), (std::vector<int> { 1, 0 }));

    // A setter that raises leaves the value it had.
    EXPECT_THROW(svsim::setFeature("Strict", 2), std::runtime_error);
    EXPECT_EQ(svIsFeatureEnabled("Strict"), 0);
}

TEST(SvCommand, RunsTheRegisteredFunctionByName)
{
    const int clears = utsim::timeInfoClears();
    const int displays = utsim::timeInfoDisplays();
    svRegisterNoArg("TimeInfoClear", utTimeInfoClear);
    svRegisterNoArg("TimeInfoDisplay", utTimeInfoDisplay);
    EXPECT_TRUE(svsim::runCommand("TimeInfoClear"));
    EXPECT_TRUE(svsim::runCommand("TimeInfoDisplay"));
    EXPECT_TRUE(svsim::runCommand("TimeInfoDisplay"));
    EXPECT_FALSE(svsim::runCommand("TimeInfoShow"));
    EXPECT_EQ(utsim::timeInfoClears(), clears + 1);
    EXPECT_EQ(utsim::timeInfoDisplays(), displays + 2);
    EXPECT_EQ(svsim::commandRegistrations("TimeInfoClear"), 1);
    EXPECT_EQ(svsim::commandRegistrations("TimeInfoShow"), 0);
}

} // namespace
