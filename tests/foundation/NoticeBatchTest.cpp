// Gathering the accelerator's class-change notices while work that changes many classes runs.
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/COSJITCallbackHandler.h"
#include "tests/support/CountingAccelerator.h"

namespace tesk {
namespace {

// Counts the notices that reach a registered accelerator when class changes are announced inside
// and outside a NoticeBatch. Requests made within nested batches are merged into one, sent when
// the outermost batch is destroyed. The accelerator is a member of the fixture, so each test
// starts with its own counter, and it is deregistered before it goes.
class NoticeBatchTest : public testing::Test {
protected:
    void SetUp() override { COSJITInterface::registerCOSJITInterface(&accelerator); }
    void TearDown() override { COSJITInterface::deregisterCOSJITInterface(); }

    testsupport::CountingAccelerator accelerator;
};

TEST_F(NoticeBatchTest, NestedBatchesGiveOneNoticeWhenTheOutermostCloses)
{
    {
        COSJITCallbackHandler::NoticeBatch outer;
        {
            COSJITCallbackHandler::NoticeBatch inner;
            COSJITCallbackHandler::notifyClassesChanged();
            COSJITCallbackHandler::notifyClassesChanged();
        }
        EXPECT_EQ(accelerator.notices, 0) << "an inner batch holds its notices for the outer one";
        COSJITCallbackHandler::notifyClassesChanged();
    }
    EXPECT_EQ(accelerator.notices, 1);

    // Nothing asked, nothing told; and outside a batch each notice goes at once.
    {
        COSJITCallbackHandler::NoticeBatch quiet;
    }
    EXPECT_EQ(accelerator.notices, 1);
    COSJITCallbackHandler::notifyClassesChanged();
    EXPECT_EQ(accelerator.notices, 2);
}

TEST_F(NoticeBatchTest, ABatchLeftByAnErrorStillTellsWhatItGathered)
{
    try {
        // Unwinding destroys the batch before the handler is entered, so its destructor has to
        // send the gathered notice while an exception is in flight.
        COSJITCallbackHandler::NoticeBatch batch;
        COSJITCallbackHandler::notifyClassesChanged();
        throw std::runtime_error("failed midway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(accelerator.notices, 1);
}

} // namespace
} // namespace tesk
