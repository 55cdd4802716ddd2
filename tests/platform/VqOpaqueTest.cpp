// Opaque arrays: their element words reach the kind's slots on destroy, copy and shrink, and
// nowhere else.
#include <gtest/gtest.h>

#include "tests/support/ExpectError.h"
#include "vq/vq.h"

#include <stdexcept>
#include <utility>
#include <vector>

using testsupport::expectError;

namespace {

// A word of the probe kind points at a reference count; the slots keep it and log their calls.
struct SlotCall {
    int slot;
    const vqArray_tag* array;
    bool operator==(const SlotCall&) const = default;
};

std::vector<SlotCall>& calls()
{
    static std::vector<SlotCall> log;
    return log;
}

// Copies beyond this many fail; negative: never.
int gCopiesBeforeFailure = -1;

int& countOf(vqOpaqueWord word)
{
    return *static_cast<int*>(word);
}

void probeDestroy(vqArray_tag* array)
{
    calls().push_back({ 3, array });
    auto* words = static_cast<vqOpaqueWord*>(vqGetData(array));
    for (std::size_t i = 0; i < vqGetNumberOfElements(array); ++i)
        if (words[i])
            --countOf(words[i]);
}

void probeRelease(vqOpaqueWord* element, vqArray_tag* array)
{
    calls().push_back({ 15, array });
    if (*element)
        --countOf(*element);
}

void probeCopy(vqArray_tag* newArray, const vqOpaqueWord* source, vqOpaqueWord* out)
{
    calls().push_back({ 17, newArray });
    EXPECT_EQ(*out, nullptr);
    if (gCopiesBeforeFailure == 0)
        throw std::runtime_error("copy refused");
    if (gCopiesBeforeFailure > 0)
        --gCopiesBeforeFailure;
    *out = *source;
    if (*out)
        ++countOf(*out);
}

vqOpaqueKind* probeKind()
{
    static vqOpaqueKind* kind = [] {
        vqOpaqueInterface table {};
        table.destroyArrayContents = probeDestroy;
        table.releaseElement = probeRelease;
        table.copyElement = probeCopy;
        return vqSubclassOpaqueArray("probe", &table);
    }();
    return kind;
}

// A 1-by-n probe array whose words point at the counts, each count taken once.
vqArray_tag* holding(std::vector<int>& counts)
{
    vqArray_tag* array = vqCreateOpaqueMatrix(1, counts.size(), probeKind());
    auto* words = static_cast<vqOpaqueWord*>(vqGetData(array));
    for (std::size_t i = 0; i < counts.size(); ++i) {
        words[i] = &counts[i];
        ++counts[i];
    }
    calls().clear();
    return array;
}

int countSlot(int slot)
{
    int n = 0;
    for (const SlotCall& call : calls())
        n += call.slot == slot;
    return n;
}

TEST(VqOpaque, RegistrationKeepsNameAndTableAndRefusesRepeats)
{
    vqOpaqueKind* kind = probeKind();
    EXPECT_STREQ(vqOpaqueKindName(kind), "probe");
    EXPECT_EQ(vqOpaqueKindTable(kind)->copyElement, &probeCopy);
    vqOpaqueInterface table {};
    expectError<vq::ArrayException>(vq::kErrInvalidArgument, "The opaque kind 'probe' is registered already.",
        [&] { vqSubclassOpaqueArray("probe", &table); });
    expectError<vq::ArrayException>(vq::kErrInvalidArgument, "An opaque kind needs a name and a table.",
        [&] { vqSubclassOpaqueArray("", &table); });
    expectError<vq::ArrayException>(vq::kErrInvalidArgument, "An opaque kind needs a name and a table.",
        [&] { vqSubclassOpaqueArray("other", nullptr); });
    expectError<vq::ArrayException>(vq::kErrInvalidArgument, "An opaque array needs a registered kind.",
        [] { vqCreateOpaqueMatrix(1, 1, nullptr); });
}

TEST(VqOpaque, NewArrayHasZeroWordsAndItsKind)
{
    vqArray_tag* array = vqCreateOpaqueMatrix(2, 3, probeKind());
    EXPECT_EQ(array->classID(), vqOpaqueClass);
    EXPECT_EQ(vqGetSubclass(array), probeKind());
    EXPECT_EQ(vqGetOpaqueKindMark(array), 0);
    EXPECT_EQ(vqGetCachedTypeIndex(array), 0);
    const auto* words = static_cast<const vqOpaqueWord*>(vqGetData(static_cast<const vqArray_tag*>(array)));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(words[i], nullptr);
    vqDestroyArray(array);

    vqArray_tag* plain = vqCreateDoubleMatrix(1, 1, vqReal);
    EXPECT_EQ(vqGetSubclass(plain), nullptr);
    EXPECT_EQ(vqGetSubclass(nullptr), nullptr);
    expectError<vq::ArrayException>(vq::kErrWrongClass,
        "vqGetOpaqueKindMark needs an array of class opaque, not double.",
        [&] { vqGetOpaqueKindMark(plain); });
    vqDestroyArray(plain);
}

TEST(VqOpaque, OnlyTheLastSharerGivesTheElementsBack)
{
    std::vector<int> counts(3);
    vqArray_tag* array = holding(counts);
    vqSetOpaqueKindMark(array, 5);
    vqSetCachedTypeIndex(array, 21);
    vqArray_tag* shared = vqCreateSharedDataCopy(array);
    EXPECT_EQ(vqGetSubclass(shared), probeKind());
    EXPECT_EQ(vqGetOpaqueKindMark(shared), 5);
    EXPECT_EQ(vqGetCachedTypeIndex(shared), 21);

    vqDestroyArray(array);
    EXPECT_TRUE(calls().empty());
    vqDestroyArray(shared);
    EXPECT_EQ(calls(), (std::vector<SlotCall> { { 3, shared } }));
    EXPECT_EQ(counts, (std::vector<int> { 0, 0, 0 }));
}

TEST(VqOpaque, UnsharingCopiesEveryWordThroughTheKind)
{
    std::vector<int> counts(2);
    vqArray_tag* array = holding(counts);
    vqArray_tag* shared = vqCreateSharedDataCopy(array);
    vqUnshareEx(shared);
    EXPECT_EQ(calls(), (std::vector<SlotCall> { { 17, shared }, { 17, shared } }));
    EXPECT_EQ(counts, (std::vector<int> { 2, 2 }));
    EXPECT_FALSE(vqIsShared(array));

    // Each block now goes with its own header.
    vqDestroyArray(array);
    vqDestroyArray(shared);
    EXPECT_EQ(countSlot(3), 2);
    EXPECT_EQ(counts, (std::vector<int> { 0, 0 }));
}

TEST(VqOpaque, FailedCopyGivesBackWhatItTookAndLeavesTheSource)
{
    std::vector<int> counts(3);
    vqArray_tag* array = holding(counts);
    vqArray_tag* shared = vqCreateSharedDataCopy(array);
    gCopiesBeforeFailure = 2;
    EXPECT_THROW(vqUnshareEx(shared), std::runtime_error);
    gCopiesBeforeFailure = -1;
    EXPECT_EQ(countSlot(15), 2);
    EXPECT_EQ(counts, (std::vector<int> { 1, 1, 1 }));
    EXPECT_TRUE(vqIsShared(array));

    vqDestroyArray(shared);
    vqDestroyArray(array);
    EXPECT_EQ(counts, (std::vector<int> { 0, 0, 0 }));
}

TEST(VqOpaque, ShrinkingReleasesTheDroppedWordsAndGrowingAddsZeroes)
{
    std::vector<int> counts(4);
    vqArray_tag* array = holding(counts);
    const std::size_t two[] = { 1, 2 };
    vqSetDimensions(array, two, 2);
    EXPECT_EQ(calls(), (std::vector<SlotCall> { { 15, array }, { 15, array } }));
    EXPECT_EQ(counts, (std::vector<int> { 1, 1, 0, 0 }));

    const std::size_t five[] = { 1, 5 };
    vqSetDimensions(array, five, 2);
    const auto* words = static_cast<const vqOpaqueWord*>(vqGetData(static_cast<const vqArray_tag*>(array)));
    EXPECT_EQ(words[0], &counts[0]);
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(words[i], nullptr);
    vqDestroyArray(array);
    EXPECT_EQ(counts, (std::vector<int> { 0, 0, 0, 0 }));
}

TEST(VqOpaque, ArraysLeftInAContextGoThroughTheKindAndTakeNoForeignData)
{
    std::vector<int> counts(1);
    const int context = vqEnterNewArrayListContext();
    vqArray_tag* array = holding(counts);
    void* data = vqCallocEx(1, sizeof(vqOpaqueWord));
    expectError<vq::ArrayException>(vq::kErrWrongClass, "An array of class opaque takes no element data.",
        [&] { vqSetData(array, data); });
    vqExitArrayListContext(context, nullptr, 0, 0);
    EXPECT_EQ(countSlot(3), 1);
    EXPECT_EQ(counts[0], 0);
}

} // namespace
