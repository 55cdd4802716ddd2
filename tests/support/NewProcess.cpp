#include "tests/support/NewProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testsupport {

void inNewProcess(const std::function<void()>& body)
{
    // A process started for this test alone (as ctest starts each) is new enough as it is.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (GTEST_FLAG_GET(filter) == name && GTEST_FLAG_GET(internal_run_death_test).empty()) {
        body();
        return;
    }
    // The thread-safe style starts the program anew instead of forking this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [&] {
        body();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

} // namespace testsupport
