#include <gtest/gtest.h>

#include "sim/vqsim.h"
#include "ut/ut.h"
#include "vq/vq.h"

#include <stdexcept>

TEST(VqContext, TemporaryIsGoneWhenTheContextIsLeftOnSuccess)
{
    const long live = vqsim::liveArrays();
    {
        vq::TemporaryScope scope;
        vqsim::dbl(1);
        vqCreateCellMatrix(1, 1);
        EXPECT_EQ(vqsim::liveArrays(), live + 2);
        EXPECT_EQ(vqsim::arrayListDepth(), 1);
        EXPECT_EQ(vqsim::allocListDepth(), 1);
    }
    EXPECT_EQ(vqsim::liveArrays(), live);
    EXPECT_EQ(vqsim::arrayListDepth(), 0);
    EXPECT_EQ(vqsim::allocListDepth(), 0);
}

TEST(VqContext, TemporaryIsGoneWhenAnErrorUnwindsTheContext)
{
    const long live = vqsim::liveArrays();
    const long blocks = utsim::liveBlocks();
    const auto fail = [] {
        vq::TemporaryScope scope;
        vqsim::row({ 1, 2, 3 });
        vqCallocEx(4, 8);
        vqErrMsg(10);
    };
    EXPECT_THROW(fail(), fl::except::IUserException);
    const auto failOther = [] {
        vq::TemporaryScope scope;
        vqCreateString("x");
        throw std::runtime_error("not a user error");
    };
    EXPECT_THROW(failOther(), std::runtime_error);
    EXPECT_EQ(vqsim::liveArrays(), live);
    EXPECT_EQ(utsim::liveBlocks(), blocks);
    EXPECT_EQ(vqsim::arrayListDepth(), 0);
    EXPECT_EQ(vqsim::allocListDepth(), 0);
}

TEST(VqContext, KeptArraysSurvive)
{
    const long live = vqsim::liveArrays();
    vqArray_tag* persistent = nullptr;
    vqArray_tag* notListed = nullptr;
    vqArray_tag* result = nullptr;
    {
        vq::ArrayListScope outer;
        {
            vq::TemporaryScope inner;
            persistent = vqsim::dbl(1);
            vqSetArrayScope(persistent, 0);
            EXPECT_EQ(persistent->scope(), 0);
            notListed = vqCreateSharedCopyNotOnArrayList(persistent);
            result = vqsim::dbl(2);
            vqsim::dbl(3);
            inner.leave(result);
        }
        // The exempted result became a temporary of the enclosing context.
        EXPECT_EQ(vqsim::liveArrays(), live + 3);
    }
    EXPECT_EQ(vqsim::liveArrays(), live + 2);
    vqDestroyArray(persistent);
    vqDestroyArray(notListed);
    EXPECT_EQ(vqsim::liveArrays(), live);
}

TEST(VqContext, ScopeOtherThanZeroMakesAKeptArrayTemporaryAgain)
{
    const long live = vqsim::liveArrays();
    {
        vq::ArrayListScope scope;
        vqArray_tag* a = vqsim::dbl(1);
        vqSetArrayScope(a, 0);
        vqSetArrayScope(a, 4);
        EXPECT_EQ(a->scope(), 4);
    }
    EXPECT_EQ(vqsim::liveArrays(), live);
}

TEST(VqContext, LeavingAnOuterContextLeavesTheInnerOnesToo)
{
    const long live = vqsim::liveArrays();
    const long blocks = utsim::liveBlocks();
    const int outerArrays = vqEnterNewArrayListContext();
    const int outerAlloc = vqEnterNewAllocListContext();
    vqsim::dbl(1);
    const int innerArrays = vqEnterNewArrayListContext();
    const int innerAlloc = vqEnterNewAllocListContext();
    EXPECT_EQ(innerArrays, outerArrays + 1);
    EXPECT_EQ(innerAlloc, outerAlloc + 1);
    vqsim::dbl(2);
    vqCallocEx(1, 16);
    vqRestorePreviousAllocListContext(outerAlloc);
    vqExitArrayListContext(outerArrays, 0, 0, 1);
    EXPECT_EQ(vqsim::liveArrays(), live);
    EXPECT_EQ(utsim::liveBlocks(), blocks);
    EXPECT_EQ(vqsim::arrayListDepth(), 0);
    EXPECT_EQ(vqsim::allocListDepth(), 0);

    // Contexts already left, the top level and numbers never handed out change nothing.
    vqArray_tag* top = vqsim::dbl(3);
    for (int n : { innerArrays, 0, -1, 99 }) {
        vqExitArrayListContext(n, 0, 0, 1);
        vqRestorePreviousAllocListContext(n);
    }
    EXPECT_EQ(vqsim::liveArrays(), live + 1);
    vqDestroyArray(top);
}

TEST(VqContext, DestroyingATemporaryBeforeItsContextEndsIsSafe)
{
    const long live = vqsim::liveArrays();
    {
        vq::ArrayListScope scope;
        vqArray_tag* a = vqsim::dbl(1);
        vqArray_tag* b = vqCreateSharedDataCopy(a);
        vqDestroyArray(a);
        EXPECT_EQ(static_cast<const double*>(vqGetData(static_cast<const vqArray_tag*>(b)))[0], 1.0);
    }
    EXPECT_EQ(vqsim::liveArrays(), live);
}

// A context nothing was made in yet costs no frame until something lands in it: it must still
// number, nest and free as every other.
TEST(VqContext, ContextsNothingLandedInYetNumberNestAndFreeAsAnyOther)
{
    const long live = vqsim::liveArrays();
    const long blocks = utsim::liveBlocks();
    const int depth = vqsim::arrayListDepth();
    const int allocDepth = vqsim::allocListDepth();
    const int outer = vqEnterNewArrayListContext();
    const int outerAlloc = vqEnterNewAllocListContext();
    const int inner = vqEnterNewArrayListContext();
    const int innerAlloc = vqEnterNewAllocListContext();
    EXPECT_EQ(outer, depth + 1);
    EXPECT_EQ(inner, outer + 1);
    EXPECT_EQ(innerAlloc, outerAlloc + 1);
    EXPECT_EQ(vqsim::arrayListDepth(), inner);
    vqRestorePreviousAllocListContext(innerAlloc);
    vqExitArrayListContext(inner, nullptr, 0, 1);
    EXPECT_EQ(vqsim::arrayListDepth(), outer);
    // Left again, or never handed out: nothing happens.
    vqExitArrayListContext(inner, nullptr, 0, 1);
    vqExitArrayListContext(inner + 5, nullptr, 0, 1);
    EXPECT_EQ(vqsim::arrayListDepth(), outer);

    // Made in the outer context after the inner one went: freed with the outer one, and the
    // number of the inner one is handed out again.
    vqsim::dbl(1);
    vqCallocEx(2, 8);
    vqArray_tag* kept = nullptr;
    {
        const int again = vqEnterNewArrayListContext();
        EXPECT_EQ(again, inner);
        vqEnterNewArrayListContext();
        kept = vqsim::dbl(2);
        vqsim::dbl(3);
        // Leaving the middle one leaves the innermost too; the kept one moves to the outer one.
        vqExitArrayListContext(again, &kept, 1, 1);
        EXPECT_EQ(vqsim::arrayListDepth(), outer);
    }
    EXPECT_EQ(vqsim::liveArrays(), live + 2);
    vqRestorePreviousAllocListContext(outerAlloc);
    vqExitArrayListContext(outer, nullptr, 0, 1);
    EXPECT_EQ(vqsim::liveArrays(), live);
    EXPECT_EQ(utsim::liveBlocks(), blocks);
    EXPECT_EQ(vqsim::arrayListDepth(), depth);
    EXPECT_EQ(vqsim::allocListDepth(), allocDepth);
}
