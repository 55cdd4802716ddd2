#include "tests/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace tesk::test {
namespace {

// Every test starts with an empty freed log, also when several run in one process.
class ClearFreedLog : public ::testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { freedLog().clear(); }
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearFreedLog);
    return true;
}();

} // namespace
} // namespace tesk::test
