// The random model test: long seeded sequences of class, object, property, listener and event
// operations, each step checked against a plain model of what must happen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/COSContextI.h"
#include "tests/load/ModelRun.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tesk::loadtest {
namespace {

// The sanitizer build runs the library several times slower (100,000 steps take five to seven
// seconds there), so its runs are shorter.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kOperations = 30000;
#else
constexpr long kOperations = 100000;
#endif

// TESK_MODEL_OPS sets the length of every run, TESK_MODEL_SEED the seed of RandomModel.Replay.
long operationCount()
{
    const char* text = std::getenv("TESK_MODEL_OPS");
    return text ? std::strtol(text, nullptr, 10) : kOperations;
}

// Runs one seed and checks that it passed, leaked nothing and left no object behind.
void expectSeedPasses(std::uint64_t seed)
{
    COSContextI::igetThreadContext();
    const long operations = operationCount();
    const auto start = std::chrono::steady_clock::now();
    const RunResult result = runModel(seed, operations);
    const auto elapsed
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(result.passed) << result.report;
    std::printf("seed %llu: %ld operations, %ld listener runs, %lld ms\n",
        static_cast<unsigned long long>(seed), operations, result.listenerRuns,
        static_cast<long long>(elapsed.count()));
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(0, __lsan_do_recoverable_leak_check()) << "seed " << seed << " leaked (the report is above)";
#endif
}

class RandomModel : public testing::TestWithParam<std::uint64_t> { };

TEST_P(RandomModel, AgreesWithTheSystem)
{
    expectSeedPasses(GetParam());
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, RandomModel, testing::Values(1u, 20240917u, 3141592653u));

TEST(RandomModel, Replay)
{
    const char* seed = std::getenv("TESK_MODEL_SEED");
    if (!seed)
        GTEST_SKIP() << "set TESK_MODEL_SEED (and TESK_MODEL_OPS) to replay a seed";
    expectSeedPasses(std::strtoull(seed, nullptr, 10));
}

// The test of the test: one listener run passed over, as a faulty notification would, is caught,
// and the report gives the seed to replay it with.
TEST(RandomModel, SkippedListenerRunFailsWithItsSeed)
{
    COSContextI::igetThreadContext();
    const RunResult result = runModel(7, 20000, 300);
    ASSERT_FALSE(result.passed);
    EXPECT_NE(std::string::npos, result.report.find("seed 7: operation ")) << result.report;
    EXPECT_NE(std::string::npos, result.report.find("TESK_MODEL_SEED=7 ")) << result.report;
    std::printf("%s\n", result.report.c_str());
}

} // namespace
} // namespace tesk::loadtest
