#include <gtest/gtest.h>

#include "sim/vqsim.h"
#include "tests/support/ExpectError.h"
#include "vq/vq.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using testsupport::expectError;

namespace {

double first(const vqArray_tag* a)
{
    return static_cast<const double*>(vqGetData(a))[0];
}

// Adds its two inputs into output 0 and leaves output 1 unassigned; records
// the output count of each call.
vqArray_tag* adder(std::vector<int>* outputCounts)
{
    return vqsim::makeCallbackHandle(
        [outputCounts](int nout, vqArray_tag** outs, int nin, vqArray_tag** ins) {
            outputCounts->push_back(nout);
            EXPECT_EQ(nin, 2);
            outs[0] = vqsim::dbl(first(ins[0]) + first(ins[1]));
        });
}

} // namespace

TEST(VqFunctionHandle, CallPassesInputsAndFillsUnassignedOutputs)
{
    std::vector<int> outputCounts;
    vqArray_tag* h = adder(&outputCounts);
    vqArray_tag* ins[] = { vqsim::dbl(2), vqsim::dbl(3) };
    vqArray_tag* outs[2] = {};
    vqInvokeFunctionHandle(h, 2, outs, 2, ins);
    EXPECT_EQ(first(outs[0]), 5.0);
    ASSERT_NE(outs[1], nullptr);
    EXPECT_EQ(outs[1]->classID(), vqUnknownClass);

    // With no output asked for, an assigned first result still comes back.
    vqArray_tag* one[1] = {};
    vqInvokeFunctionHandle(h, 0, one, 2, ins);
    EXPECT_EQ(first(one[0]), 5.0);
    const long live = vqsim::liveArrays();
    vqInvokeFunctionHandle(h, 0, nullptr, 2, ins);
    EXPECT_EQ(vqsim::liveArrays(), live);
    EXPECT_EQ(outputCounts, (std::vector<int> { 2, 0, 0 }));
}

TEST(VqFunctionHandle, MissingOrUnusableHandlesAreRefused)
{
    vqArray_tag* outs[1] = {};
    expectError<vq::ArrayException>(vq::kErrUndefinedFunction,
        "Undefined function: there is no function to call.",
        [&] { vqInvokeFunctionHandle(nullptr, 0, outs, 0, nullptr); });
    expectError<vq::ArrayException>(vq::kErrWrongClass,
        "vqInvokeFunctionHandle needs an array of class function_handle, not double.",
        [&] { vqInvokeFunctionHandle(vqsim::dbl(1), 1, outs, 0, nullptr); });
    vqArray_tag* h = vqsim::makeCallbackHandle([](int, vqArray_tag**, int, vqArray_tag**) {});
    expectError<vq::ArrayException>(vq::kErrInvalidArgument, "The output or input arrays are missing.",
        [&] { vqInvokeFunctionHandle(h, 1, nullptr, 0, nullptr); });
    expectError<vq::ArrayException>(vq::kErrInvalidArgument, "The output or input arrays are missing.",
        [&] { vqInvokeFunctionHandle(h, 0, outs, 1, nullptr); });
    expectError<vq::ArrayException>(vq::kErrUndefinedFunction,
        "Undefined function: there is no function to call.",
        [] { vqCreateFunctionHandle(nullptr, nullptr, nullptr, nullptr); });
}

TEST(VqFunctionHandle, ErrorsPropagateAndOutputsMadeBeforeThemGo)
{
    vqArray_tag* h = vqsim::makeCallbackHandle([](int, vqArray_tag** outs, int, vqArray_tag**) {
        outs[0] = vqCreateSharedCopyNotOnArrayList(vqsim::dbl(1));
        vqErrMsgIdAndTxt("T:fail", "%s", "failed");
    });
    const long live = vqsim::liveArrays();
    vqArray_tag* outs[1] = {};
    expectError<vq::ArrayException>(
        "T:fail", "failed", [&] { vqInvokeFunctionHandle(h, 1, outs, 0, nullptr); });
    EXPECT_EQ(outs[0], nullptr);
    EXPECT_EQ(vqsim::liveArrays(), live + 1); // only the temporary the function made stays for its context
}

TEST(VqFunctionHandle, AUserErrorLeavingTheCallBecomesTheLastError)
{
    // A user error that no array-library call raised, as another library's would be.
    class OwnError final : public fl::except::Exception<fl::except::IUserException, std::exception> {
    public:
        OwnError* clone() const override { return new OwnError(*this); }
        [[noreturn]] void rethrow() const override { throw *this; }
        std::string GetID() const override { return "T:own"; }
        fl::ustring GetUnicodeMessageTxt() const override { return u"own text"; }
    };
    const auto last = [] {
        const char* id = nullptr;
        const char* msg = nullptr;
        vqGetLastErrIdAndMsg(&id, &msg);
        return std::string(id) + "|" + msg;
    };
    vqArray_tag* own
        = vqsim::makeCallbackHandle([](int, vqArray_tag**, int, vqArray_tag**) { throw OwnError(); });
    vqArray_tag* standard = vqsim::makeCallbackHandle(
        [](int, vqArray_tag**, int, vqArray_tag**) { throw std::runtime_error("not for the user"); });
    vqsim::clearLastError();

    EXPECT_THROW(vqInvokeFunctionHandle(own, 0, nullptr, 0, nullptr), OwnError);
    EXPECT_EQ(last(), "T:own|own text");
    EXPECT_THROW(vqInvokeFunctionHandle(standard, 0, nullptr, 0, nullptr), std::runtime_error);
    EXPECT_EQ(last(), "T:own|own text") << "an error that is no user error is not the environment's";
    vqsim::clearLastError();
}

TEST(VqFunctionHandle, PayloadLivesUntilTheLastHandleValueGoes)
{
    struct Tracker {
        int copies = 0;
        int destroys = 0;
    };
    static Tracker tracker;
    const auto call = [](void*, int, vqArray_tag**, int, vqArray_tag**) {};
    const auto copy = [](void* p) { ++static_cast<Tracker*>(p)->copies; };
    const auto destroy = [](void* p) { ++static_cast<Tracker*>(p)->destroys; };
    vqArray_tag* h = vqCreateFunctionHandle(call, &tracker, copy, destroy);
    vqArray_tag* shared = vqCreateSharedDataCopy(h);
    vqDestroyArray(h);
    EXPECT_EQ(tracker.destroys, 0);
    vqArray_tag* cell = vqCreateCellMatrix(1, 1);
    vqSetCell(cell, 0, shared);
    vqArray_tag* cellCopy = vqCreateSharedDataCopy(cell);
    vqUnshareEx(cellCopy); // the element becomes a second header on the same handle value
    vqUnshareEx(vqGetCell(cellCopy, 0)); // a duplicated value: copy is told
    EXPECT_EQ(tracker.copies, 1);
    vqDestroyArray(cell);
    EXPECT_EQ(tracker.destroys, 1);
    vqDestroyArray(cellCopy);
    EXPECT_EQ(tracker.destroys, 2);
    expectError<vq::ArrayException>(vq::kErrInvalidArgument,
        "A handle payload needs both a copy and a destroy operation.",
        [&] { vqCreateFunctionHandle(call, &tracker, copy, nullptr); });
}

TEST(VqFunctionHandle, AHandleDestroyedByItsOwnCallFinishesTheCall)
{
    vqArray_tag* self = nullptr;
    int ran = 0;
    self = vqsim::makeCallbackHandle([&](int, vqArray_tag** outs, int, vqArray_tag**) {
        vqDestroyArray(self);
        ++ran; // the body (and what it captured) is still alive here
        outs[0] = vqsim::dbl(ran);
    });
    vqArray_tag* outs[1] = {};
    vqInvokeFunctionHandle(self, 1, outs, 0, nullptr);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(first(outs[0]), 1.0);
}

TEST(VqFunctionHandle, HandlesOfARegisteredTableCompareAndReadThroughIt)
{
    struct Named {
        std::string name;
        int refs = 1;
    };
    const auto call = [](void*, int, vqArray_tag**, int, vqArray_tag**) {};
    static const vqFunctionHandleTable table = {
        [](void* p) { ++static_cast<Named*>(p)->refs; },
        [](void* p) { --static_cast<Named*>(p)->refs; },
        [](void* a, void* b) { return static_cast<Named*>(a)->name == static_cast<Named*>(b)->name; },
        [](void* p) { return "named " + static_cast<Named*>(p)->name; },
        [](void*, int) -> vqArray_tag* { return nullptr; },
    };
    Named f1 { "f" }, f2 { "f" }, g { "g" };
    // Made before the table is registered: the handles are the table's all the same.
    vqArray_tag* a = vqCreateFunctionHandle(call, &f1, table.copy, table.destroy);
    vqFunctionHandleRegistration(&table);
    vqFunctionHandleRegistration(&table);
    vqArray_tag* b = vqCreateFunctionHandle(call, &f2, table.copy, table.destroy);
    vqArray_tag* c = vqCreateFunctionHandle(call, &g, table.copy, table.destroy);
    // Handles of no table: the same function is the same call on the same payload.
    vqArray_tag* plain = vqCreateFunctionHandle(call, &f1, nullptr, nullptr);
    vqArray_tag* plainAgain = vqCreateFunctionHandle(call, &f1, nullptr, nullptr);
    vqArray_tag* other = vqCreateFunctionHandle(call, &f2, nullptr, nullptr);

    EXPECT_TRUE(vqFunctionHandlesEqual(a, b));
    EXPECT_FALSE(vqFunctionHandlesEqual(a, c));
    EXPECT_FALSE(vqFunctionHandlesEqual(a, other)) << "one of a table, one of none";
    EXPECT_TRUE(vqFunctionHandlesEqual(plain, plainAgain));
    EXPECT_FALSE(vqFunctionHandlesEqual(plain, other));
    EXPECT_FALSE(vqFunctionHandlesEqual(a, nullptr));
    EXPECT_EQ(vqFunctionHandleToString(c), "named g");
    EXPECT_EQ(vqFunctionHandleToString(plain), "");
    EXPECT_EQ(vqFunctionHandleToString(vqsim::dbl(1)), "");
    for (vqArray_tag* handle : { a, b, c, plain, plainAgain, other })
        vqDestroyArray(handle);
    EXPECT_EQ(f1.refs + f2.refs + g.refs, 0);

    const vqFunctionHandleTable incomplete = { table.copy, table.destroy, nullptr, table.toString, nullptr };
    expectError<vq::ArrayException>(vq::kErrInvalidArgument,
        "A handle type table needs all of its operations.",
        [&] { vqFunctionHandleRegistration(&incomplete); });
}
