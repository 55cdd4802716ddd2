// Marking object arrays for assignment: what a copy of a marked array shares, which arrays
// take the mark, and clearing it.
#include <gtest/gtest.h>

#include <tesk/MarkedArrayForAssignment.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/OpaqueMetaData.h"
#include "classes/omObjectArrayI.h"
#include "objects/COSInterfaceI.h"
#include "tests/classes/ClassTestSupport.h"

namespace tesk {
namespace {

class EnumerationInfo : public classtest::TestClassInfo {
public:
    using TestClassInfo::TestClassInfo;
    bool isEnumeration() const override { return true; }
};

class MarkedArrayForAssignmentTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        valueClass = build(new classtest::TestClassInfo("MarkedValue", &record));
        enumClass = build(new EnumerationInfo("MarkedEnum", &record));
    }
    static COSClassI* build(classtest::TestClassInfo* info)
    {
        COSClassI* cls = addGlobal(info);
        cls->checkClass(true);
        return cls;
    }
    static vqArray_tag* filled(COSClassI* cls)
    {
        vqArray_tag* array = omCreateTESKMatrix(1, 2, cls->getClassID());
        for (unsigned long i = 0; i < 2; ++i)
            omSetArrayElement(array, i, cls->getInstanceInterface());
        return array;
    }
    /// Whether an unshared copy of the array holds the array's own objects.
    static bool copySharesObjects(vqArray_tag* array)
    {
        vqArray_tag* copy = vqUnshareEx(vqCreateSharedDataCopy(array));
        const bool shared = omGetArrayElement(copy, 0) == omGetArrayElement(array, 0)
            && omGetArrayElement(copy, 1) == omGetArrayElement(array, 1);
        vqDestroyArray(copy);
        return shared;
    }

    classtest::ClassRecord record;
    COSClassI* valueClass = nullptr;
    COSClassI* enumClass = nullptr;
};

TEST_F(MarkedArrayForAssignmentTest, CopiesShareValueObjectsOnlyWhileTheArrayIsMarked)
{
    vqArray_tag* array = filled(valueClass);
    std::int32_t const live = COSInterfaceI::getLiveObjectCount();
    {
        MarkedArrayForAssignment marked(array);
        EXPECT_EQ(vqGetOpaqueKindMark(array), kMarkedForAssignment);
        EXPECT_TRUE(copySharesObjects(array));
        {
            // An inner guard leaves the outer one's mark in place.
            MarkedArrayForAssignment inner(array);
        }
        EXPECT_EQ(vqGetOpaqueKindMark(array), kMarkedForAssignment);
    }
    EXPECT_EQ(vqGetOpaqueKindMark(array), kOrdinaryObjectArray);
    EXPECT_FALSE(copySharesObjects(array));
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), live);
    vqDestroyArray(array);

    vqArray_tag* members = filled(enumClass);
    EXPECT_TRUE(copySharesObjects(members));
    vqDestroyArray(members);
}

TEST_F(MarkedArrayForAssignmentTest, OnlyOrdinaryObjectArraysOfThisSystemTakeTheMark)
{
    vqOpaqueInterface otherTable {};
    vqOpaqueKind* otherKind = vqSubclassOpaqueArray("MarkedOther", &otherTable);
    vqArray_tag* scoped = filled(valueClass);
    vqSetArrayScope(scoped, 4);
    struct Case {
        const char* name;
        vqArray_tag* array;
        unsigned char mark;
    };
    const Case cases[] = {
        { "scope 4", scoped, kOrdinaryObjectArray },
        { "metadata array", omCreateOpaqueMetaDataArray(new OpaqueMetaData(COSNameID("MarkedValue"))),
            kMetaDataArray },
        { "another kind", vqCreateOpaqueMatrix(1, 1, otherKind), kOrdinaryObjectArray },
        { "another kind's mark 5", vqCreateOpaqueMatrix(1, 1, otherKind), kMarkedForAssignment },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vqSetOpaqueKindMark(c.array, c.mark);
        {
            MarkedArrayForAssignment marked(c.array);
            EXPECT_EQ(vqGetOpaqueKindMark(c.array), c.mark);
        }
        EXPECT_EQ(vqGetOpaqueKindMark(c.array), c.mark);
        omUnmarkArrayForAssignment(c.array);
        EXPECT_EQ(vqGetOpaqueKindMark(c.array), c.mark);
        vqDestroyArray(c.array);
    }
    MarkedArrayForAssignment nothing(nullptr);
    omUnmarkArrayForAssignment(nullptr);
}

TEST_F(MarkedArrayForAssignmentTest, UnmarkingClearsTheAssignmentMarkOnly)
{
    vqArray_tag* array = filled(valueClass);
    vqSetOpaqueKindMark(array, kMarkedForAssignment);
    omUnmarkArrayForAssignment(array);
    EXPECT_EQ(vqGetOpaqueKindMark(array), kOrdinaryObjectArray);
    EXPECT_FALSE(copySharesObjects(array));
    vqDestroyArray(array);
}

} // namespace
} // namespace tesk
