#include "tests/support/NewProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

void inNewProcess(const std::function<void()>& body)
{
    // The thread-safe style starts the program anew instead of forking this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [&] {
        body();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

} // namespace testsupport
