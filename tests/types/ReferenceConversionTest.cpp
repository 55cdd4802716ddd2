// Object references inside arrays switched between the language's (external) and a property
// value's (internal) kind, at any depth, without touching arrays that share the data.
#include "tests/classes/MethodCallSupport.h"
#include "tests/types/TypesTestSupport.h"

#include <tesk/teskConvertArrayToExternal.h>
#include <tesk/teskConvertArrayToExternalInPlace.h>
#include <tesk/teskConvertArrayToInternal.h>
#include <tesk/teskConvertArrayToInternalInPlace.h>
#include <tesk/teskDoesArrayContainLegacyObjects.h>
#include <tesk/teskHostHooks.h>

#include <functional>
#include <string>
#include <vector>

#include "classes/OpaqueMetaData.h"
#include "foundation/ScopeExit.h"

namespace tesk {
namespace {

COSReferenceType kindOf(const vqArray_tag* objectArray, unsigned long index = 0)
{
    return cosiGetArrayElement(objectArray, index).getReferenceType();
}

const vqArray_tag* cellAt(const vqArray_tag* cell, std::size_t index = 0)
{
    return vqGetCell(cell, index);
}

using typestest::nested;

const vqArray_tag* innermost(const vqArray_tag* array, int depth)
{
    for (int i = 0; i < depth; ++i)
        array = cellAt(array);
    return array;
}

class ReferenceConversionTest : public calltest::MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        cls = calltest::defineClass("RefConv", {});
        other = calltest::defineClass("RefConvOther", {});
    }
    // The arrays, and the objects in them, go before their classes.
    void TearDown() override
    {
        arrays.leave();
        MethodCallTestBase::TearDown();
    }

    /// A 1-by-1 object array holding a new object by an external reference.
    vqArray_tag* object() { return omCreateCOSInterfaceScalar(cls->getInstanceInterface()); }

    COSClassI* cls = nullptr;
    COSClassI* other = nullptr;
    vq::ArrayListScope arrays;
};

TEST_F(ReferenceConversionTest, NullAndNumericArraysAreLeftAlone)
{
    teskConvertArrayToInternalInPlace(nullptr, true);
    teskConvertArrayToExternalInPlace(nullptr, true);
    EXPECT_EQ(teskConvertArrayToInternal(nullptr, true), nullptr);
    EXPECT_EQ(teskConvertArrayToExternal(nullptr), nullptr);

    // Nothing to convert, so nothing is unshared, the cell on the way included.
    vqArray_tag* numbers = vqsim::row({ 1, 2 });
    vqArray_tag* cell = nested(vqCreateSharedDataCopy(numbers), 1);
    vqArray_tag* otherCell = vqCreateSharedDataCopy(cell);
    const void* data = vqGetData(static_cast<const vqArray_tag*>(numbers));
    vqArray_tag* copy = teskConvertArrayToInternal(numbers, true);
    EXPECT_TRUE(vqIsShared(copy));
    EXPECT_EQ(vqGetData(static_cast<const vqArray_tag*>(copy)), data);
    vqDestroyArray(copy);
    for (const auto& convert :
        std::vector<std::function<void()>> { [&] { teskConvertArrayToInternalInPlace(cell, false); },
            [&] { teskConvertArrayToExternalInPlace(cell, false); } }) {
        convert();
        EXPECT_TRUE(vqIsShared(cell));
        EXPECT_EQ(cellAt(cell), cellAt(otherCell));
        EXPECT_EQ(vqGetData(cellAt(cell)), data);
    }
}

TEST_F(ReferenceConversionTest, ACellSharedWithAnotherVariableConvertsOnlyItsOwnObjectArray)
{
    vqArray_tag* cell = nested(object(), 1);
    vqArray_tag* otherCell = vqCreateSharedDataCopy(cell);
    const vqArray_tag* otherObjects = cellAt(otherCell);

    vqArray_tag* stored = teskConvertArrayToInternal(cell, false);
    EXPECT_EQ(stored->scope(), 0) << "the caller's, on no array list";
    EXPECT_EQ(kindOf(cellAt(stored)), kInternalReference);
    EXPECT_EQ(cellAt(otherCell), otherObjects);
    EXPECT_EQ(kindOf(otherObjects), kExternalReference);
    EXPECT_EQ(kindOf(cellAt(cell)), kExternalReference);

    teskConvertArrayToInternalInPlace(cell, false);
    EXPECT_EQ(kindOf(cellAt(cell)), kInternalReference);
    EXPECT_EQ(kindOf(otherObjects), kExternalReference);
    teskConvertArrayToExternalInPlace(stored, false);
    EXPECT_EQ(kindOf(cellAt(stored)), kExternalReference);
    EXPECT_EQ(kindOf(cellAt(cell)), kInternalReference);
    vqDestroyArray(stored);
}

TEST_F(ReferenceConversionTest, AnObjectArrayTwentyCellsDownIsConverted)
{
    vqArray_tag* deep = nested(object(), 20);
    vqArray_tag* stored = teskConvertArrayToInternal(deep, false);
    EXPECT_EQ(kindOf(innermost(stored, 20)), kInternalReference);
    EXPECT_EQ(kindOf(innermost(deep, 20)), kExternalReference);
    vqArray_tag* released = teskConvertArrayToExternal(stored);
    EXPECT_NE(released->scope(), 0) << "a temporary of the caller";
    EXPECT_EQ(kindOf(innermost(released, 20)), kExternalReference);
    EXPECT_EQ(kindOf(innermost(stored, 20)), kInternalReference);
    vqDestroyArray(stored);
}

TEST_F(ReferenceConversionTest, EveryFieldOfEveryStructElementIsVisited)
{
    const char* names[] = { "a", "b", "c" };
    vqArray_tag* objects = vqCreateStructMatrix(1, 2, 3, names);
    vqArray_tag* numbers = vqCreateStructMatrix(1, 2, 3, names);
    for (std::size_t slot = 0; slot < 6; ++slot) {
        vqSetCell_730(objects, slot, object());
        vqSetCell_730(numbers, slot, vqsim::dbl(static_cast<double>(slot)));
    }
    teskConvertArrayToInternalInPlace(objects, false);
    for (std::size_t index = 0; index < 2; ++index)
        for (int field = 0; field < 3; ++field)
            EXPECT_EQ(kindOf(vqGetFieldByNumber(static_cast<const vqArray_tag*>(objects), index, field)),
                kInternalReference);

    // Every numeric leaf is asked whether it is a handle of the older object system.
    static std::vector<double> asked;
    asked.clear();
    teskSetIsHandleFcn([](const vqArray_tag* array) {
        asked.push_back(vqGetScalar(array));
        return false;
    });
    ScopeExit noHook([] { teskSetIsHandleFcn(nullptr); });
    teskConvertArrayToInternalInPlace(numbers, false);
    EXPECT_EQ(asked, (std::vector<double> { 0, 1, 2, 3, 4, 5 }));
}

TEST_F(ReferenceConversionTest, OlderSystemHandlesAndFunctionHandlesAreUnsharedAndHandedToTheHooks)
{
    static std::vector<std::string> calls;
    calls.clear();
    teskSetIsHandleFcn([](const vqArray_tag* array) { return array->classID() == vqCharClass; });
    teskSetExtIntConvFcns(
        [](vqArray_tag* array) {
            calls.push_back("external " + vqArrayToStdString(array));
            return array;
        },
        [](vqArray_tag* array) {
            calls.push_back("internal " + vqArrayToStdString(array));
            return array;
        });
    ScopeExit noHooks([] {
        teskSetIsHandleFcn(nullptr);
        teskSetExtIntConvFcns(nullptr, nullptr);
    });
    vqArray_tag* cell = vqCreateCellMatrix(1, 2);
    vqSetCell(cell, 0, vqCreateString("h"));
    vqSetCell(cell, 1, vqsim::makeCallbackHandle({}));
    vqArray_tag* otherCell = vqCreateSharedDataCopy(cell);

    teskConvertArrayToInternalInPlace(cell, false);
    EXPECT_EQ(calls, std::vector<std::string> { "internal h" });
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(vqIsShared(cellAt(cell, i)));
        EXPECT_FALSE(vqIsShared(cellAt(otherCell, i)));
    }
    teskConvertArrayToExternalInPlace(cell, false);
    EXPECT_EQ(calls, (std::vector<std::string> { "internal h", "external h" }));

    // A handle that shares its data is only unshared on its way out.
    vqArray_tag* third = vqCreateSharedDataCopy(cell);
    teskConvertArrayToExternalInPlace(cell, false);
    EXPECT_EQ(calls.size(), 2U);
    EXPECT_FALSE(vqIsShared(cellAt(cell, 0)));
    EXPECT_FALSE(vqIsShared(cellAt(third, 0)));
}

TEST_F(ReferenceConversionTest, ASharedObjectArrayLeavesWithExternalReferencesOnlyForOneClass)
{
    vqArray_tag* mixed = omCreateTESKMatrix(1, 2, cls->getClassID());
    omSetArrayElement(mixed, 0, cls->getInstanceInterface());
    omSetArrayElement(mixed, 1, other->getInstanceInterface());
    vqArray_tag* single = omCreateTESKMatrix(1, 2, cls->getClassID());
    omSetArrayElement(single, 0, cls->getInstanceInterface());
    omSetArrayElement(single, 1, cls->getInstanceInterface());
    for (vqArray_tag* array : { mixed, single })
        omMakeRefsInternal(array);
    vqArray_tag* mixedHolder = vqCreateSharedDataCopy(mixed);
    vqArray_tag* singleHolder = vqCreateSharedDataCopy(single);

    // No class common to the elements: the array keeps the internal references it shares.
    teskConvertArrayToExternalInPlace(mixed, false);
    EXPECT_TRUE(vqIsShared(mixed));
    for (unsigned long i = 0; i < 2; ++i)
        EXPECT_EQ(kindOf(mixed, i), kInternalReference);

    teskConvertArrayToExternalInPlace(single, false);
    EXPECT_FALSE(vqIsShared(single));
    for (unsigned long i = 0; i < 2; ++i) {
        EXPECT_EQ(kindOf(single, i), kExternalReference);
        EXPECT_EQ(kindOf(singleHolder, i), kInternalReference);
        EXPECT_EQ(kindOf(mixedHolder, i), kInternalReference);
    }
}

TEST_F(ReferenceConversionTest, ARootWithARootRecordIsMarkedAtTheEnd)
{
    struct Case {
        const char* name;
        bool olderSystem;
        bool rootOnArray, referenced; // after the conversion to internal
    };
    for (const Case& c :
        { Case { "older system", true, false, true }, Case { "this system", false, false, false } }) {
        SCOPED_TRACE(c.name);
        vqArray_tag* objects = object();
        ASSERT_TRUE(vqHasRootRecord(objects));
        teskConvertArrayToInternalInPlace(objects, c.olderSystem);
        EXPECT_EQ(kindOf(objects), kInternalReference);
        EXPECT_EQ(vqsim::isRootOnArray(objects), c.rootOnArray);
        EXPECT_EQ(vqsim::isReferencedByOldSystem(objects), c.referenced);
        vqSetIsReferencedByOldSystem(objects, true);
        teskConvertArrayToExternalInPlace(objects, c.olderSystem);
        EXPECT_TRUE(vqsim::isRootOnArray(objects));
        EXPECT_EQ(vqsim::isReferencedByOldSystem(objects), !c.olderSystem);
    }
    // An array without a root record keeps its marks.
    vqArray_tag* cell = nested(object(), 1);
    ASSERT_FALSE(vqHasRootRecord(cell));
    teskConvertArrayToInternalInPlace(cell, true);
    EXPECT_TRUE(vqsim::isRootOnArray(cell));
    EXPECT_FALSE(vqsim::isReferencedByOldSystem(cell));
}

TEST_F(ReferenceConversionTest, MetaDataArraysAreLeftAsTheyAre)
{
    vqArray_tag* cell = nested(omCreateOpaqueMetaDataArray(new OpaqueMetaData(COSNameID("RefConv"))), 1);
    vqArray_tag* otherCell = vqCreateSharedDataCopy(cell);
    teskConvertArrayToInternalInPlace(cell, false);
    teskConvertArrayToExternalInPlace(cell, false);
    EXPECT_TRUE(vqIsShared(cell));
    EXPECT_EQ(cellAt(cell), cellAt(otherCell));
}

TEST_F(ReferenceConversionTest, ADeepStackShortOfMemoryRaisesAndIsFreed)
{
    vqArray_tag* deep = nested(vqsim::dbl(1), 40);
    const long blocks = utsim::liveBlocks();
    // The first growth past the inline entries, then the second.
    for (long failing : { 1L, 2L }) {
        SCOPED_TRACE(failing);
        utsim::failAllocationAfter(failing);
        EXPECT_THROW(teskConvertArrayToInternalInPlace(deep, false), COSOutOfMemoryException);
        utsim::failAllocationAfter(0);
        EXPECT_EQ(utsim::liveBlocks(), blocks);
    }
    teskConvertArrayToInternalInPlace(deep, false);
    EXPECT_EQ(utsim::liveBlocks(), blocks);
}

// Regression: a copy on no array list that failed to convert was left to nobody.
TEST_F(ReferenceConversionTest, AFailedConvertedCopyLeavesNoArray)
{
    vqArray_tag* deep = nested(object(), 40);
    const long live = vqsim::liveArrays();
    for (long failing = 1;; ++failing) {
        ASSERT_LT(failing, 1000) << "the conversion never got through";
        utsim::failAllocationAfter(failing);
        try {
            vqArray_tag* copy = teskConvertArrayToInternal(deep, false);
            utsim::failAllocationAfter(0);
            EXPECT_EQ(kindOf(innermost(copy, 40)), kInternalReference);
            vqDestroyArray(copy);
            break;
        } catch (const fl::except::IUserException&) {
            utsim::failAllocationAfter(0);
        }
        EXPECT_EQ(vqsim::liveArrays(), live) << "allocation " << failing;
    }
    EXPECT_EQ(kindOf(innermost(deep, 40)), kExternalReference);
}

TEST_F(ReferenceConversionTest, LegacyObjectsAreFunctionHandlesAndOpaqueArraysOfOtherKinds)
{
    const char* names[] = { "f", "g" };
    const auto structHolding = [&](vqArray_tag* value) {
        vqArray_tag* s = vqCreateStructMatrix(1, 1, 2, names);
        vqSetCell_730(s, 1, value);
        return s;
    };
    const auto classFolderObject = [&](vqArray_tag* value) {
        vqArray_tag* o = vqCreateClassFolderObject(1, 1, 2, names);
        vqSetCell_730(o, 0, vqsim::dbl(1));
        vqSetCell_730(o, 1, value);
        return o;
    };
    static vqOpaqueKind* otherKind = [] {
        const vqOpaqueInterface table {};
        return vqSubclassOpaqueArray("refconv-other", &table);
    }();
    struct Case {
        const char* name;
        vqArray_tag* array;
        bool legacy;
    };
    const Case cases[] = {
        { "null", nullptr, false },
        { "cell of a struct holding a function handle",
            nested(structHolding(vqsim::makeCallbackHandle({})), 1), true },
        { "function handle", vqsim::makeCallbackHandle({}), true },
        { "object array", object(), false },
        { "cell of object arrays", nested(object(), 3), false },
        { "class-folder object of numbers", classFolderObject(vqCreateString("x")), false },
        { "class-folder object holding a handle", classFolderObject(vqsim::makeCallbackHandle({})), true },
        { "cell of an opaque array of another kind", nested(vqCreateOpaqueMatrix(0, 0, otherKind), 1), true },
        { "meta-data array", omCreateOpaqueMetaDataArray(new OpaqueMetaData(COSNameID("RefConv"))), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(teskDoesArrayContainLegacyObjects(c.array), c.legacy) << c.name;
}

} // namespace
} // namespace tesk
