// A meta-class built lazily (meta.type, on the first registered type) that runs
// out of memory part way through its build is taken out of its package cleanly,
// whichever allocation fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <tesk/COSContext.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "sim/ChildProcess.h"
#include "sim/TestDataType.h"
#include "tests/support/AllocationSweep.h"

namespace {

using namespace tesk;

TEST(MetaClassBuildFailure, EveryFailedAllocationOfTheFirstTypeRegistrationIsSurvived)
{
    COSContext::getThreadContext();
    for (long n = 1; n < 300; ++n) {
        const sim::ChildOutcome outcome = sim::runInChild([n] {
            // A registration that fails leaves the type with the caller.
            auto type = std::make_unique<sim::TestDataType>("t1");
            const testsupport::FailedAttempt failed = testsupport::attemptWithFailure(n, [&type] {
                COSTypeRepository::addGlobalType(type.get());
                type.release();
            });
            if (failed.gotThrough)
                return 3;
            if (!failed.outOfMemory) {
                std::fprintf(stderr, "allocation %ld: %s\n", n, failed.otherError.c_str());
                return 4;
            }
            // A later registration gets an error, or goes through, but never crashes.
            auto later = std::make_unique<sim::TestDataType>("t2");
            try {
                COSTypeRepository::addGlobalType(later.get());
                later.release();
            } catch (const COSMsgException&) {
            } catch (const vq::ArrayException&) {
            }
            return 0;
        });
        ASSERT_NE(outcome.code, sim::ChildOutcome::kNoReport) << "allocation " << n << " crashed the process";
        EXPECT_FALSE(outcome.leaked) << "allocation " << n;
        if (outcome.code == 3) {
            EXPECT_GT(n, 1) << "the first allocation failure went unnoticed";
            // The registration got through: every earlier failure was survived.
            return;
        }
        ASSERT_EQ(outcome.code, 0) << "allocation " << n;
    }
    FAIL() << "the registration never got through";
}

} // namespace
