// The shared test helpers fail where they should: an expectation that cannot fail proves nothing.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <tesk/COSContext.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "tests/support/ExpectError.h"
#include "tests/support/NamePrinter.h"

namespace {

using namespace tesk;
using testsupport::expectError;

const char kId[] = "DOVRIK:class:SetProhibited";
const char kText[] = "Setting the 'Balance' property of the 'Account' class is not allowed.";

// The property comes first and the class second, as kText shows; the next test but one expects
// them swapped.
void raiseSetDenied()
{
    throwError<SetDeniedMsgException>("Balance", "Account");
}

TEST(ExpectError, PassesOnClassIdentifierAndTextAsWritten)
{
    expectError<SetDeniedMsgException>(kId, kText, raiseSetDenied);
    // A base class of the raised one matches too.
    expectError<COSMsgException>(kId, kText, raiseSetDenied);
}

TEST(ExpectError, FailsOnAnotherTextEvenWithClassAndIdentifierRight)
{
    // EXPECT_NONFATAL_FAILURE passes when its statement gives exactly one non-fatal failure whose
    // message contains the given text. Here that also shows that the class and identifier checks
    // did not fail as well.
    EXPECT_NONFATAL_FAILURE(
        expectError<SetDeniedMsgException>(
            kId, "Setting the 'Account' property of the 'Balance' class is not allowed.", raiseSetDenied),
        "GetMessageTxt");
    // A text that only contains the expected one is not the same text either.
    EXPECT_NONFATAL_FAILURE(
        expectError<SetDeniedMsgException>(kId, "Setting the 'Balance' property", raiseSetDenied),
        "GetMessageTxt");
}

TEST(ExpectError, FailsOnAnotherIdentifier)
{
    // Class and text are right here, so the single failure must come from the identifier check and
    // name GetID.
    EXPECT_NONFATAL_FAILURE(
        expectError<SetDeniedMsgException>("DOVRIK:class:GetProhibited", kText, raiseSetDenied), "GetID");
}

TEST(ExpectError, FailsOnAnotherClassOrNoError)
{
    EXPECT_NONFATAL_FAILURE(expectError<GetDeniedMsgException>(kId, kText, raiseSetDenied),
        "expected tesk::GetDeniedMsgException, got tesk::SetDeniedMsgException");
    // An exception from outside the expected family must become a test failure that shows its own
    // message, not escape from the helper.
    EXPECT_NONFATAL_FAILURE(
        expectError<SetDeniedMsgException>(kId, kText, [] { throw std::runtime_error("plain"); }), "plain");
    EXPECT_NONFATAL_FAILURE(expectError<SetDeniedMsgException>(kId, kText, [] {}), "no error");
}

TEST(NamePrinter, PrintsTheTextOrEmpty)
{
    COSContext::getThreadContext();
    EXPECT_EQ(testing::PrintToString(COSNameID("Balance")), "\"Balance\"");
    EXPECT_EQ(testing::PrintToString(COSNameID()), "<empty>");
    // gtest's container printer uses PrintTo for each element, so names inside a vector are
    // readable too.
    EXPECT_EQ(
        testing::PrintToString(std::vector<COSNameID> { COSNameID("a"), COSNameID() }), "{ \"a\", <empty> }");
}

// Where the allocations go, so that the compiler cannot drop them.
std::vector<std::unique_ptr<int>> gKept;

void allocate()
{
    gKept.push_back(std::make_unique<int>(1));
}

TEST(AllocationCounter, CountsOnlyWhileItLives)
{
    // Room for all four pushes of this test, the last inside expectNoAllocation; a vector that
    // grew would add allocations of its own to the counts.
    gKept.reserve(8);
    allocate();
    // Made after the first allocate(), so that one is not counted: the count starts at 0 and
    // reaches 2 after the next two.
    const testsupport::AllocationCounter counter;
    EXPECT_EQ(0, counter.count());
    allocate();
    allocate();
    EXPECT_EQ(2, counter.count());
    EXPECT_NONFATAL_FAILURE(testsupport::expectNoAllocation(allocate), "allocations");
    gKept.clear();
}

} // namespace
