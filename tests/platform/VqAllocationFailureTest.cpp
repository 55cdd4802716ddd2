// The array library short of memory: each allocation of a road failed in turn raises the
// library's own out-of-memory error and leaves no array, record or link half made.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "sim/vqsim.h"
#include "support/NewProcess.h"
#include "ut/ut.h"
#include "vq/vq.h"

namespace {

struct Road {
    std::string name;
    std::function<void()> attempt;
    // What must hold after a failed attempt, with the switch off.
    std::function<void()> checkFailed;
};

// Fails allocation 1, 2, ... of the road until it gets through.
void failEachInTurn(const Road& road)
{
    for (long n = 1; n < 100; ++n) {
        SCOPED_TRACE(road.name + ", allocation " + std::to_string(n));
        utsim::failAllocationAfter(n);
        try {
            road.attempt();
            utsim::failAllocationAfter(0);
            EXPECT_GT(n, 1) << "the road allocates nothing";
            return;
        } catch (const vq::ArrayException& error) {
            utsim::failAllocationAfter(0);
            EXPECT_EQ(error.GetID(), vq::kErrOutOfMemory);
        } catch (const std::bad_alloc&) {
            utsim::failAllocationAfter(0);
            ADD_FAILURE() << "std::bad_alloc got out";
        }
        road.checkFailed();
    }
    ADD_FAILURE() << road.name << " never got through";
}

TEST(VqAllocationFailure, RaisesItsOwnErrorAndLeavesNothingHalfMade)
{
    vqArray_tag* source = vqCreateDoubleMatrix(2, 2, vqReal);
    vqArray_tag* nested = vqCreateCellMatrix(1, 2);
    vqSetCell(nested, 0, vqsim::row({ 1, 2 }));
    vqSetCell(nested, 1, vqCreateCellMatrix(1, 1));
    vqSetCell(vqGetCell(nested, 1), 0, vqCreateString("deep"));
    const long arrays = vqsim::liveArrays();
    const long records = vqsim::liveRootRecords();
    vqArray_tag* made = nullptr;
    RootRecordPtr record = nullptr;
    const auto nothingNew = [&] {
        EXPECT_EQ(vqsim::liveArrays(), arrays);
        EXPECT_EQ(vqsim::liveRootRecords(), records);
    };
    // A freed scalar's memory is kept for the next one, which must still meet the switch.
    vqDestroyArray(vqCreateDoubleMatrix(1, 1, vqReal));
    for (const Road& road : std::vector<Road> {
             { "scalar", [&] { made = vqCreateDoubleMatrix(1, 1, vqReal); }, nothingNew },
             { "logical scalar", [&] { made = vqCreateLogicalScalar(true); }, nothingNew },
             { "matrix", [&] { made = vqCreateDoubleMatrix(3, 2, vqComplex); }, nothingNew },
             { "cell", [&] { made = vqCreateCellMatrix(2, 2); }, nothingNew },
             { "shared copy", [&] { made = vqCreateSharedDataCopy(source); }, nothingNew },
             { "shared copy off the list", [&] { made = vqCreateSharedCopyNotOnArrayList(source); },
                 nothingNew },
             { "deep copy", [&] { made = vqCreateDeepCopy(nested); }, nothingNew },
             { "root record", [&] { record = vqCreateRootRecord(); }, nothingNew },
         }) {
        failEachInTurn(road);
        vqDestroyArray(std::exchange(made, nullptr));
        vqReleaseRootRecord(std::exchange(record, nullptr));
        nothingNew();
    }

    // A tree link is made both ways or not at all: a child left listing a parent that does not
    // list it would keep a pointer to it once the parent goes.
    RootRecordPtr parent = vqCreateRootRecord();
    RootRecordPtr child = vqCreateRootRecord();
    vqSetIsRoot(parent, true);
    failEachInTurn({ "parent link", [&] { vqAddParentRoot(child, parent); },
        [&] { EXPECT_FALSE(vqIsRooted(child, nullptr)); } });
    EXPECT_TRUE(vqIsRooted(child, nullptr));
    vqReleaseRootRecord(parent);
    EXPECT_FALSE(vqIsRooted(child, nullptr));
    vqReleaseRootRecord(child);
    EXPECT_EQ(vqsim::liveRootRecords(), records);
}

} // namespace

TEST(VqAllocationFailure, FirstArrayOfAProcessRaisesItsOwnError)
{
    // The first array also makes the table of live arrays. Nothing counts the arrays between
    // turns: asking would make the table, and the next turn would not fail it.
    testsupport::inNewProcess([] {
        failEachInTurn({ "first array", [] { vqDestroyArray(vqCreateDoubleMatrix(1, 1, vqReal)); }, [] {} });
    });
}
