// A meta-class built lazily (meta.type, on the first registered type) that runs
// out of memory part way through its build is taken out of its package cleanly,
// whichever allocation fails.
#include <gtest/gtest.h>

#include <tesk/COSContext.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <ut/ut.h>

#include "sim/ChildProcess.h"
#include "sim/TestDataType.h"

namespace {

using namespace tesk;

TEST(MetaClassBuildFailure, EveryFailedAllocationOfTheFirstTypeRegistrationIsSurvived)
{
    COSContext::getThreadContext();
    for (long n = 1; n < 300; ++n) {
        const int code = sim::runInChild([n] {
            auto* type = new sim::TestDataType("t1");
            utsim::failAllocationAfter(n);
            try {
                COSTypeRepository::addGlobalType(type);
            } catch (const COSOutOfMemoryException&) {
                // A later registration gets an error, or goes through, but never crashes.
                try {
                    COSTypeRepository::addGlobalType(new sim::TestDataType("t2"));
                } catch (const COSMsgException&) {
                }
                return 0;
            }
            return 3;
        });
        ASSERT_NE(code, -1) << "allocation " << n << " crashed the process";
        if (code == 3) {
            EXPECT_GT(n, 1) << "the first allocation failure went unnoticed";
            // The registration got through: every earlier failure was survived.
            return;
        }
        ASSERT_EQ(code, 0) << "allocation " << n;
    }
    FAIL() << "the registration never got through";
}

} // namespace
