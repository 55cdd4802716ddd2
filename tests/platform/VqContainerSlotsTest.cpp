// Slots of cells, structs and class-folder objects written by raw index, unsharing one level,
// and the marks a reference-conversion walk leaves on its root.
#include <gtest/gtest.h>

#include "sim/vqsim.h"
#include "tests/support/ExpectError.h"
#include "vq/vq.h"

using testsupport::expectError;

namespace {

const vqArray_tag* slotOf(const vqArray_tag* container, std::size_t slot)
{
    return static_cast<vqArray_tag* const*>(vqGetData(container))[slot];
}

TEST(VqContainerSlots, SlotsCountElementByElementFieldsInOrder)
{
    const long live = vqsim::liveArrays();
    {
        vq::ArrayListScope scope;
        const char* names[] = { "a", "b", "c" };
        vqArray_tag* s = vqCreateStructMatrix(1, 2, 3, names);
        vqSetCell_730(s, 4, vqsim::dbl(7)); // element 1, field "b"
        EXPECT_EQ(vqGetScalar(vqGetFieldByNumber(static_cast<const vqArray_tag*>(s), 1, 1)), 7);
        vqSetCell_730(s, 4, vqsim::dbl(8)); // the replaced value goes
        EXPECT_EQ(vqGetScalar(slotOf(s, 4)), 8);

        vqArray_tag* object = vqCreateClassFolderObject(2, 1, 2, names);
        EXPECT_EQ(object->classID(), vqObjectClass);
        EXPECT_EQ(vqGetNumberOfFields(object), 2);
        EXPECT_STREQ(vqGetFieldNameByNumber(object, 1), "b");
        vqSetCell_730(object, 3, vqCreateString("x"));
        EXPECT_EQ(vqArrayToStdString(slotOf(object, 3)), "x");

        vqArray_tag* cell = vqCreateCellMatrix(1, 2);
        vqSetCell_730(cell, 1, object);
        EXPECT_EQ(vqGetCell(static_cast<const vqArray_tag*>(cell), 1), object);

        expectError<vq::ArrayException>(vq::kErrIndexOutOfRange,
            "Slot 6 is out of range for an array of 6 slots.", [&] { vqSetCell_730(s, 6, nullptr); });
        expectError<vq::ArrayException>(vq::kErrWrongClass,
            "vqSetCell_730 needs a cell, struct or object, not double.",
            [&] { vqSetCell_730(vqsim::dbl(0), 0, nullptr); });
        const char* twice[] = { "a", "a" };
        expectError<vq::ArrayException>(vq::kErrInvalidField, "The field name 'a' appears twice.",
            [&] { vqCreateClassFolderObject(1, 1, 2, twice); });
    }
    // The class-folder object and what it held went with the cell.
    EXPECT_EQ(vqsim::liveArrays(), live);
}

TEST(VqContainerSlots, ShallowUnshareGivesTheContainerItsOwnSlotsOverSharedElements)
{
    vq::ArrayListScope scope;
    const char* names[] = { "f" };
    vqArray_tag* object = vqCreateClassFolderObject(1, 1, 1, names);
    vqArray_tag* inner = vqCreateCellMatrix(1, 1);
    vqSetCell_730(inner, 0, vqsim::dbl(1));
    vqSetCell_730(object, 0, inner);
    vqArray_tag* other = vqCreateSharedDataCopy(object);
    ASSERT_TRUE(vqIsShared(object));

    EXPECT_EQ(vqUnshareShallowEx(object, 3), object);
    EXPECT_FALSE(vqIsShared(object));
    const vqArray_tag* mine = slotOf(object, 0);
    const vqArray_tag* theirs = slotOf(other, 0);
    EXPECT_NE(mine, theirs);
    // One level only: the held cells still share their data.
    EXPECT_TRUE(vqIsShared(mine));
    EXPECT_EQ(vqGetData(mine), vqGetData(theirs));
    vqSetCell_730(object, 0, vqsim::dbl(2));
    EXPECT_EQ(slotOf(other, 0)->classID(), vqCellClass);
}

TEST(VqContainerSlots, RootMarksBelongToTheHeader)
{
    vq::ArrayListScope scope;
    vqArray_tag* a = vqsim::dbl(1);
    EXPECT_TRUE(vqsim::isRootOnArray(a));
    EXPECT_FALSE(vqsim::isReferencedByOldSystem(a));
    EXPECT_TRUE(vqSetIsRootOnArray(a, false));
    EXPECT_FALSE(vqSetIsRootOnArray(a, false));
    vqSetIsReferencedByOldSystem(a, true);
    EXPECT_TRUE(vqsim::isReferencedByOldSystem(a));
    vqArray_tag* copy = vqCreateSharedDataCopy(a);
    EXPECT_TRUE(vqsim::isRootOnArray(copy));
    EXPECT_FALSE(vqsim::isReferencedByOldSystem(copy));

    // An array carries a root record while a live record is rooted to it.
    EXPECT_FALSE(vqHasRootRecord(a));
    EXPECT_FALSE(vqHasRootRecord(nullptr));
    RootRecordPtr first = vqCreateRootRecord();
    RootRecordPtr second = vqCreateRootRecord();
    vqParentRootToArray(first, a);
    vqParentRootToArray(second, a);
    EXPECT_TRUE(vqHasRootRecord(a));
    EXPECT_FALSE(vqHasRootRecord(copy));
    vqUnparentRootFromArray(second, a);
    EXPECT_TRUE(vqHasRootRecord(a));
    vqReleaseRootRecord(first);
    EXPECT_FALSE(vqHasRootRecord(a));
    vqParentRootToArray(second, a);
    vqReleaseRootRecord(second);
    EXPECT_FALSE(vqHasRootRecord(a));
}

} // namespace
