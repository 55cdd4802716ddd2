// Opaque arrays: their element words reach the kind's slots on destroy, copy and shrink, and
// nowhere else.
#include <gtest/gtest.h>

#include "tests/support/ExpectError.h"
#include "ut/ut.h"
#include "vq/vq.h"

#include <stdexcept>
#include <string>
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

// A kind that answers the class queries: its arrays are of class "Widget", derived from
// "Gadget". Kind mark 9 stands for an array the kind cannot describe.
constexpr unsigned char kUndescribed = 9;

const char* widgetClassName(const vqArray_tag* array)
{
    return vqGetOpaqueKindMark(array) == kUndescribed ? nullptr : "Widget";
}

bool widgetIsA(const vqArray_tag*, const char* className)
{
    return std::string(className) == "Widget" || std::string(className) == "Gadget";
}

bool widgetBytes(const vqArray_tag* array, std::size_t* bytes)
{
    if (vqGetOpaqueKindMark(array) == kUndescribed)
        return false;
    *bytes = 100 + 4 * vqGetNumberOfElements(array);
    return true;
}

vqOpaqueKind* widgetKind()
{
    static vqOpaqueKind* kind = [] {
        vqOpaqueInterface table {};
        table.getClassName = widgetClassName;
        table.getNumberOfBytes = widgetBytes;
        table.isA = widgetIsA;
        return vqSubclassOpaqueArray("widget", &table);
    }();
    return kind;
}

TEST(VqOpaque, KindAnswersClassQueriesThroughItsSlotsOrAsOpaque)
{
    vqArray_tag* undescribed = vqCreateOpaqueMatrix(1, 1, widgetKind());
    vqSetOpaqueKindMark(undescribed, kUndescribed);
    vqArray_tag* cell = vqCreateCellMatrix(1, 3);
    vqSetCell(cell, 0, vqCreateDoubleMatrix(1, 2, vqReal));
    vqSetCell(cell, 2, vqCreateOpaqueMatrix(1, 2, widgetKind()));
    struct Row {
        const char* label;
        vqArray_tag* array;
        const char* className;
        const char* isA; // a name the array is an instance of
        const char* notA;
        bool counted;
        std::size_t bytes;
    } rows[] = {
        { "kind with the slots", vqCreateOpaqueMatrix(2, 3, widgetKind()), "Widget", "Gadget", "opaque", true,
            124 },
        { "kind that cannot describe the array", undescribed, "opaque", "Widget", "opaque", false, 0 },
        { "kind without the slots", vqCreateOpaqueMatrix(1, 3, probeKind()), "opaque", "opaque", "probe",
            true, 3 * sizeof(vqOpaqueWord) },
        { "2-by-3 double", vqCreateDoubleMatrix(2, 3, vqReal), "double", "double", "opaque", true, 48 },
        { "complex int16", vqCreateNumericMatrix_730(1, 2, vqInt16Class, vqComplex), "int16", "int16",
            "double", true, 8 },
        { "string", vqCreateString("abc"), "char", "char", "string", true, 6 },
        { "logical scalar", vqCreateLogicalScalar(true), "logical", "logical", "double", true, 1 },
        { "cell: what it holds", cell, "cell", "cell", "opaque", true, 16 + 108 },
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(vqGetClassName(row.array), row.className) << row.label;
        EXPECT_TRUE(vqIsA(row.array, row.isA)) << row.label;
        EXPECT_FALSE(vqIsA(row.array, row.notA)) << row.label;
        std::size_t bytes = 7;
        EXPECT_EQ(vqGetNumberOfBytes(row.array, &bytes), row.counted) << row.label;
        EXPECT_EQ(bytes, row.bytes) << row.label;
        vqDestroyArray(row.array);
    }
    // A cell holding what cannot be counted cannot be counted either.
    vqArray_tag* holder = vqCreateCellMatrix(1, 1);
    vqArray_tag* inner = vqCreateOpaqueMatrix(1, 1, widgetKind());
    vqSetOpaqueKindMark(inner, kUndescribed);
    vqSetCell(holder, 0, inner);
    std::size_t bytes = 7;
    EXPECT_FALSE(vqGetNumberOfBytes(holder, &bytes));
    EXPECT_EQ(bytes, 0u);
    EXPECT_FALSE(vqGetNumberOfBytes(nullptr, &bytes));
    EXPECT_FALSE(vqIsA(nullptr, "opaque"));
    vqDestroyArray(holder);
}

struct DumpCall {
    int operation;
    const void* pointer;
    const void* unused;
    std::string label;
    bool operator==(const DumpCall&) const = default;
};

std::vector<DumpCall>& dumpCalls()
{
    static std::vector<DumpCall> log;
    return log;
}

void* recordDump(int operation, const void* pointer, const void* unused, const char* label)
{
    dumpCalls().push_back({ operation, pointer, unused, label });
    return nullptr;
}

TEST(VqOpaque, DumpHandsArraysOfTheClassSystemsKindToItsRegisteredCall)
{
    // The class system's kind, as it registers it; this test program never starts the class system.
    vqOpaqueInterface table {};
    vqArray_tag* own = vqCreateOpaqueMatrix(1, 2, vqSubclassOpaqueArray("TESK", &table));
    vqArray_tag* other = vqCreateOpaqueMatrix(1, 1, probeKind());
    vqRegisterGenericTESKCall(recordDump);
    {
        utsim::OutputCapture output;
        dumpVQArray(own, "0", true);
        EXPECT_EQ(output.text(), "");
        dumpVQArray(other, "1", false);
        EXPECT_EQ(output.text().find("<1::>vqArray: "), 0u) << output.text();
    }
    EXPECT_EQ(dumpCalls(), (std::vector<DumpCall> { { 0, own, nullptr, "0" } }));

    // Without a registered call the array library dumps it as any other.
    vqRegisterGenericTESKCall(nullptr);
    utsim::OutputCapture output;
    dumpVQArray(own, "2", false);
    EXPECT_NE(output.text().find("Class opaque. Size 1x2."), std::string::npos) << output.text();
    EXPECT_EQ(dumpCalls().size(), 1u);
    vqDestroyArray(own);
    vqDestroyArray(other);
}

TEST(VqOpaque, ResizingReleasesTheWordsOutsideTheNewSizeAndKeepsTheOthersInPlace)
{
    std::vector<int> counts(4);
    vqArray_tag* array = holding(counts);
    const std::size_t square[] = { 2, 2 };
    vqSetDimensions(array, square, 2); // words 0, 1 in column 0; 2, 3 in column 1
    calls().clear();
    const std::size_t oneByThree[] = { 1, 3 };
    vqResizeArray(array, 2, oneByThree);
    EXPECT_EQ(calls(), (std::vector<SlotCall> { { 15, array }, { 15, array } }));
    EXPECT_EQ(counts, (std::vector<int> { 1, 0, 1, 0 }));
    const auto* words = static_cast<const vqOpaqueWord*>(vqGetData(static_cast<const vqArray_tag*>(array)));
    EXPECT_EQ(words[0], &counts[0]);
    EXPECT_EQ(words[1], &counts[2]);
    EXPECT_EQ(words[2], nullptr);

    // A shared array is copied through the kind first; the other sharer keeps its elements.
    vqArray_tag* sharer = vqCreateSharedDataCopy(array);
    const std::size_t one[] = { 1, 1 };
    vqResizeArray(array, 2, one);
    EXPECT_EQ(counts, (std::vector<int> { 2, 0, 1, 0 }));
    vqDestroyArray(sharer);
    vqDestroyArray(array);
    EXPECT_EQ(counts, (std::vector<int> { 0, 0, 0, 0 }));
}

} // namespace
