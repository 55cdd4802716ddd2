// The event package as start-up leaves it, and its one-time build.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <services/Shutdown.h>
#include <tesk/COSContext.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <ut/ut.h>

#include "classes/COSClassI.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/EventsPackage.h"
#include "objects/COSEventDataI.h"
#include "sim/ChildProcess.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/NewProcess.h"

namespace tesk {
namespace {

class EventPackageTest : public testing::Test {
protected:
    void SetUp() override { COSContext::getThreadContext(); }
};

TEST_F(EventPackageTest, StartUpBuildsItAtTheTopLevel)
{
    COSPackageI* package = getEventsPackage();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(COSPackageI::igetPackage(COSNameID("event")), package);
    EXPECT_STREQ(package->getPackageID().getText(), "event");
    EXPECT_STREQ(package->getName(), "event");
    EXPECT_STREQ(
        package->getDescription(), "The package containing classes used in the processing of events");
    EXPECT_EQ(package->getDetailedDescription(), nullptr);
    EXPECT_EQ(package->getParentPackage(), nullptr);
    // The definition keeps the base answer: the package stays for good.
    EXPECT_TRUE(package->isLocked());
}

TEST_F(EventPackageTest, HoldsItsClassesInTheOrderTheyWereMade)
{
    COSPackageI* package = getEventsPackage();
    ASSERT_NE(package, nullptr);
    const std::vector<std::string> expected
        = { "event.EventData", "event.ClassInstanceEvent", "event.PropertyEvent", "event.ParentEvent",
              "event.ChildEvent", "event.listener", "event.proplistener" };
    std::vector<std::string> classes;
    for (COSIterator it = package->getClasses(); it.hasMoreElements();) {
        COSInterfacePtr meta = it.nextElement();
        COSClassI* cls = cosiToClass(meta);
        ASSERT_NE(cls, nullptr);
        classes.push_back(cls->getClassID().getText());
        EXPECT_EQ(COSClassI::igetClass(cls->getClassID(), false), cls);
        EXPECT_EQ(cls->getPackage(), package) << classes.back();
    }
    EXPECT_EQ(classes, expected);
}

TEST_F(EventPackageTest, LaterCallsBuildNothing)
{
    COSPackageI* package = getEventsPackage();
    COSNameID first;
    COSNameID second;
    testsupport::expectNoAllocation([&] {
        first = getEventsEventDataClassID();
        second = getEventsEventDataClassID();
        EXPECT_EQ(getEventsPackage(), package);
    });
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, COSDictionary::queryNameID("event.EventData"));
    EXPECT_STREQ(first.getText(), "event.EventData");
}

// Where a failed allocation during start-up left the event package, as a child reports it.
enum BuildOutcome {
    kBeforeTheBuild = 20, // start-up failed before it asked for the package
    kNoPackage = 21, // the build failed before the package was stored, and stays failed
    kPackageStored = 22, // the package exists: the failure came later, or start-up completed
};

int startUpWithFailure(long n)
{
    const std::size_t shutdownObjects = svsim::registeredShutdownObjects().size();
    const testsupport::FailedAttempt attempt
        = testsupport::attemptWithFailure(n, [] { COSContext::getThreadContext(); });
    if (!attempt.otherError.empty()) {
        std::fprintf(stderr, "allocation %ld: %s\n", n, attempt.otherError.c_str());
        return 1;
    }
    // A context whose construction failed is made anew by the next fetch.
    if (attempt.outOfMemory && svsim::registeredShutdownObjects().size() == shutdownObjects)
        return kBeforeTheBuild;
    if (COSPackageI::igetPackageInterface(COSNameID("event"), false))
        return kPackageStored;
    // The class ID is stored just before the build starts.
    if (COSDictionary::queryNameID("event.EventData").isEmpty())
        return kBeforeTheBuild;

    if (getEventsPackage() || getEventsPackage())
        return 2;
    if (getEventsEventDataClassID() != COSNameID("event.EventData"))
        return 3;
    if (COSPackageI::igetPackageInterface(COSNameID("event"), false))
        return 4; // built after all
    // Event data cannot be wrapped for the language, but asking is a plain error.
    COSEventDataI data(COSNameID("Ping"), nullptr);
    try {
        data.getUserData();
        return 5;
    } catch (const InvalidClassMsgException&) {
    }
    return kNoPackage;
}

// The build is tried once: after an allocation failure while it enters the package, later calls
// get no package, try nothing again, and crash nowhere.
TEST(EventPackageBuild, FailureBeforeThePackageIsStoredLeavesNoPackageForGood)
{
    testsupport::inNewProcess([] {
        const sim::ChildOutcome clean = sim::runInChild([] {
            const long before = utsim::allocationCount();
            COSContext::getThreadContext();
            return int(utsim::allocationCount() - before);
        });
        ASSERT_GT(clean.code, 0);
        // The first failure that start-up does not meet before the build is the build's first
        // allocation: the package definition.
        long before = 1;
        long after = clean.code + 1;
        ASSERT_EQ(sim::runInChild([&] { return startUpWithFailure(before); }).code, kBeforeTheBuild);
        while (after - before > 1) {
            const long n = before + (after - before) / 2;
            const int outcome = sim::runInChild([n] { return startUpWithFailure(n); }).code;
            ASSERT_TRUE(outcome == kBeforeTheBuild || outcome == kNoPackage || outcome == kPackageStored)
                << "allocation " << n << ": " << outcome;
            (outcome == kBeforeTheBuild ? before : after) = n;
        }
        const sim::ChildOutcome failed = sim::runInChild([after] { return startUpWithFailure(after); });
        EXPECT_EQ(failed.code, kNoPackage) << "allocation " << after;
        EXPECT_FALSE(failed.leaked);
    });
}

} // namespace
} // namespace tesk
