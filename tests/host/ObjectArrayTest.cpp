// Object arrays: the "TESK" kind's lifetime slots and the plain functions that make, read and
// write object arrays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClient.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/COSInterfaceLayouts.h"
#include "classes/OpaqueMetaData.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/StartupRoutines.h"
#include "meta/ClassMemberContainerPI.h"
#include "objects/COSInterfaceI.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

COSInterfaceI* instance(COSInterface* object)
{
    return COSInterfaceI::from(object);
}

std::int32_t externalCount(COSInterface* object)
{
    return instance(object)->getExternalCount();
}
std::int32_t internalCount(COSInterface* object)
{
    return instance(object)->getInternalCount();
}

bool rootedTo(COSInterface* object, const vqArray_tag* array)
{
    return vqsim::isRootedToArray(instance(object)->getRootRecord(), array);
}

COSInterfacePtr elementOf(const vqArray_tag* array, unsigned long index)
{
    return omGetArrayElement(array, index);
}

class ObjectArrayTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        valueClass = makeClass("ArrayValue", false);
        handleClass = makeClass("ArrayHandle", true);
        liveBefore = COSInterfaceI::getLiveObjectCount();
        arraysBefore = vqsim::liveArrays();
    }

    COSClassI* makeClass(const char* name, bool handle)
    {
        auto* info = new classtest::TestClassInfo(name, &record);
        info->handle = handle;
        COSClassI* cls = addGlobal(info);
        // Built now, so that the meta objects it makes are not counted as the test's.
        cls->checkClass(true);
        return cls;
    }

    /// A 1-by-n array of new objects of the class; the array holds their only references.
    static vqArray_tag* filled(COSClassI* cls, unsigned long n)
    {
        vqArray_tag* array = omCreateTESKMatrix(1, n, cls->getClassID());
        for (unsigned long i = 0; i < n; ++i)
            omSetArrayElement(array, i, cls->getInstanceInterface());
        return array;
    }

    classtest::ClassRecord record;
    COSClassI* valueClass = nullptr;
    COSClassI* handleClass = nullptr;
    std::int32_t liveBefore = 0;
    long arraysBefore = 0;
};

TEST_F(ObjectArrayTest, RegistrationHappensOnceAtStartUp)
{
    // A second registration of the kind would be refused by the array library.
    EXPECT_TRUE(teskRegisterTESKOpaqueInterface());
    EXPECT_TRUE(teskRegisterTESKOpaqueInterface());
    vqArray_tag* array = omCreateTESKEmpty(valueClass->getClassID());
    EXPECT_STREQ(vqOpaqueKindName(vqGetSubclass(array)), "TESK");
    EXPECT_EQ(vqGetNumberOfElements(array), 0u);
    EXPECT_EQ(vqGetM(array), 0u);
    vqDestroyArray(array);
}

TEST_F(ObjectArrayTest, DestroyingAMatrixReleasesEachObjectOnce)
{
    vqArray_tag* array = omCreateTESKMatrix(2, 3, valueClass->getClassID());
    ASSERT_EQ(vqGetNumberOfElements(array), 6u);
    for (unsigned long i = 0; i < 6; ++i) {
        EXPECT_FALSE(elementOf(array, i));
        omSetArrayElement(array, i, valueClass->getInstanceInterface());
    }
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore + 6);
    for (unsigned long i = 0; i < 6; ++i) {
        COSInterfacePtr element = elementOf(array, i);
        EXPECT_EQ(externalCount(element), 2) << i;
        EXPECT_TRUE(rootedTo(element, array)) << i;
    }
    vqDestroyArray(array);
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
}

TEST_F(ObjectArrayTest, UnsharingACopySharesOrCopiesElementsByKind)
{
    struct Case {
        const char* name;
        bool handle;
        unsigned char mark;
        COSReferenceType type;
        bool shared;
    };
    const Case cases[] = {
        { "handle objects", true, 0, kExternalReference, true },
        { "value objects", false, 0, kExternalReference, false },
        { "internal value references", false, 0, kInternalReference, false },
        { "array marked for assignment", false, 5, kExternalReference, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COSClassI* cls = c.handle ? handleClass : valueClass;
        vqArray_tag* array = omCreateTESKMatrix(1, 2, cls->getClassID());
        for (unsigned long i = 0; i < 2; ++i)
            omSetArrayElement(array, i, COSInterfacePtr(cls->getInstanceInterface(), c.type));
        vqSetOpaqueKindMark(array, c.mark);
        vqArray_tag* copy = vqCreateSharedDataCopy(array);
        vqUnshareEx(copy);

        for (unsigned long i = 0; i < 2; ++i) {
            COSInterfacePtr original = elementOf(array, i);
            COSInterfacePtr copied = elementOf(copy, i);
            EXPECT_EQ(original == copied, c.shared) << i;
            EXPECT_TRUE(rootedTo(copied, copy)) << i;
            if (c.shared)
                continue;
            // The copy is counted in the count the source element was.
            EXPECT_EQ(c.type == kInternalReference ? internalCount(copied) : externalCount(copied) - 1, 1)
                << i;
        }
        EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore + (c.shared ? 2 : 4));
        vqDestroyArray(array);
        EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore + 2);
        vqDestroyArray(copy);
        EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
    }
}

TEST_F(ObjectArrayTest, ElementReadsAreCountedAndWritesReplace)
{
    COSInterfacePtr first = valueClass->getInstanceInterface();
    vqArray_tag* array = omCreateCOSInterfaceScalar(first);
    EXPECT_EQ(externalCount(first), 2);
    EXPECT_TRUE(rootedTo(first, array));
    {
        COSInterfacePtr read = elementOf(array, 0);
        EXPECT_EQ(read, first);
        EXPECT_EQ(externalCount(first), 3);
    }
    EXPECT_EQ(externalCount(first), 2);

    COSInterfacePtr second = valueClass->getInstanceInterface();
    omSetArrayElement(array, 0, second);
    EXPECT_EQ(externalCount(first), 1);
    EXPECT_FALSE(rootedTo(first, array));
    EXPECT_TRUE(rootedTo(second, array));

    omSetArrayElement(array, 0, nullptr);
    EXPECT_FALSE(elementOf(array, 0));
    EXPECT_FALSE(rootedTo(second, array));
    EXPECT_EQ(externalCount(second), 1);
    vqDestroyArray(array);

    vqArray_tag* holdingNull = omCreateScalarArray(nullptr);
    EXPECT_TRUE(vqIsScalar(holdingNull));
    EXPECT_FALSE(elementOf(holdingNull, 0));
    vqDestroyArray(holdingNull);
    EXPECT_EQ(vqsim::liveArrays(), arraysBefore);
}

TEST_F(ObjectArrayTest, BadElementAccessIsRefused)
{
    vqArray_tag* array = omCreateTESKMatrix(1, 2, valueClass->getClassID());
    vqArray_tag* numbers = vqCreateDoubleMatrix(1, 2, vqReal);
    // An index past the end is an error with an identifier, as the array library gives its own.
    testsupport::expectError<vq::ArrayException>(vq::kErrIndexOutOfRange,
        "Index 2 is out of range for an array of 2 elements.", [&] { (void)omGetArrayElement(array, 2); });
    testsupport::expectError<vq::ArrayException>(vq::kErrIndexOutOfRange,
        "Index 7 is out of range for an array of 2 elements.",
        [&] { omSetArrayElement(array, 7, valueClass->getInstanceInterface()); });
    EXPECT_FALSE(omGetArrayElement(array, 0));
    EXPECT_FALSE(omGetArrayElement(array, 1));

    // What is not an object array holds no objects: each element function refuses it with the
    // library's own error, a metadata array of the same kind included.
    vqArray_tag* metaData = omCreateOpaqueMetaDataArray(new OpaqueMetaData(valueClass->getClassID()));
    const std::pair<const char*, std::function<void(vqArray_tag*)>> calls[] = {
        { "omGetArrayElement", [](vqArray_tag* a) { (void)omGetArrayElement(a, 0); } },
        { "omSetArrayElement", [](vqArray_tag* a) { omSetArrayElement(a, 0, nullptr); } },
        { "cosiGetArrayElement", [](vqArray_tag* a) { (void)cosiGetArrayElement(a, 0); } },
        { "omMakeRefsExternal", [](vqArray_tag* a) { omMakeRefsExternal(a); } },
        { "omMakeRefsInternal", [](vqArray_tag* a) { omMakeRefsInternal(a); } },
        { "omMakeNewRefsExternal", [](vqArray_tag* a) { omMakeNewRefsExternal(a); } },
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        for (vqArray_tag* notObjects : { numbers, metaData, static_cast<vqArray_tag*>(nullptr) })
            testsupport::expectError<InvalidHandleMsgException>(InvalidHandleMsgException::Key().getName(),
                "Invalid or deleted object.", [&] { call(notObjects); });
    }
    vqDestroyArray(metaData);
    vqDestroyArray(numbers);
    vqDestroyArray(array);
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
}

TEST_F(ObjectArrayTest, OnlyArraysOfTheKindAreObjectArrays)
{
    vqOpaqueInterface otherTable {};
    vqOpaqueKind* other = vqSubclassOpaqueArray("other", &otherTable);
    vqArray_tag* const arrays[] = { nullptr, vqCreateDoubleMatrix(1, 1, vqReal), vqCreateCellMatrix(1, 1),
        vqCreateOpaqueMatrix(1, 1, other) };
    for (vqArray_tag* array : arrays) {
        EXPECT_FALSE(teskIsTESK(array));
        EXPECT_EQ(omGetHomogeneousClass(array, false), nullptr);
        vqDestroyArray(array);
    }
    vqArray_tag* objects = omCreateTESKEmpty(valueClass->getClassID());
    EXPECT_TRUE(teskIsTESK(objects));
    vqDestroyArray(objects);
}

TEST_F(ObjectArrayTest, ArraysCacheTheClassTypeIndexTheCommonClassIsFoundBy)
{
    {
        mdsim::DispatcherScope dispatcher;
        sim::RecordingObjectSystem os;
        mdsim::setObjectSystem(&os);
        vqArray_tag* empty = omCreateTESKEmpty(valueClass->getClassID());
        const int index = os.getTypeIdx("ArrayValue");
        EXPECT_GE(index, sim::RecordingObjectSystem::kFirstClassIndex);
        EXPECT_EQ(vqGetCachedTypeIndex(empty), index);
        EXPECT_EQ(omGetHomogeneousClass(empty, false), valueClass) << "found by the index, not the elements";
        EXPECT_EQ(omGetClassFromTypeIndex(index), valueClass);

        vqArray_tag* scalar = omCreateCOSInterfaceScalar(handleClass->getInstanceInterface());
        EXPECT_EQ(vqGetCachedTypeIndex(scalar), os.getTypeIdx("ArrayHandle"));

        // Built-in types and indices that name no class of this system.
        os.setTypeIdx("NotAClass");
        for (int other : { 0, DispatcherClassInfo::kOpaqueTypeIdx, 18, os.getTypeIdx("NotAClass"), 9999 })
            EXPECT_EQ(omGetClassFromTypeIndex(other), nullptr) << other;
        vqArray_tag* unknown = omCreateTESKEmpty(COSNameID("NoSuchClassYet"));
        EXPECT_EQ(vqGetCachedTypeIndex(unknown), 0) << "an unknown class is not made known";
        EXPECT_EQ(omGetHomogeneousClass(unknown, false), nullptr);
        for (vqArray_tag* array : { empty, scalar, unknown })
            vqDestroyArray(array);
    }
    // Without an object system the index is the opaque one, which names no class.
    vqArray_tag* empty = omCreateTESKEmpty(valueClass->getClassID());
    EXPECT_EQ(vqGetCachedTypeIndex(empty), DispatcherClassInfo::kOpaqueTypeIdx);
    EXPECT_EQ(omGetHomogeneousClass(empty, false), nullptr);
    vqDestroyArray(empty);
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
}

TEST_F(ObjectArrayTest, HomogeneousClassNeedsOneClassInEveryElement)
{
    vqArray_tag* same = filled(valueClass, 2);
    EXPECT_EQ(omGetHomogeneousClass(same, false), valueClass);

    vqArray_tag* mixed = filled(valueClass, 2);
    omSetArrayElement(mixed, 1, handleClass->getInstanceInterface());
    EXPECT_EQ(omGetHomogeneousClass(mixed, false), nullptr);

    vqArray_tag* withHole = filled(valueClass, 2);
    omSetArrayElement(withHole, 1, nullptr);
    EXPECT_EQ(omGetHomogeneousClass(withHole, false), nullptr);

    vqArray_tag* empty = omCreateTESKEmpty(valueClass->getClassID());
    EXPECT_EQ(omGetHomogeneousClass(empty, false), nullptr);

    for (vqArray_tag* array : { same, mixed, withHole, empty })
        vqDestroyArray(array);
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
}

TEST_F(ObjectArrayTest, ScalarObjectValueIsTheFirstObjectsDataBlock)
{
    vqArray_tag* array = filled(valueClass, 2);
    valueClass->allocateInstance(elementOf(array, 0));
    void* first = elementOf(array, 0)->getData(valueClass->getClassID());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(teskGetScalarObjectValue(valueClass->getClassID(), COSValue(array)), first);

    vqArray_tag* empty = omCreateTESKEmpty(valueClass->getClassID());
    vqArray_tag* hollow = omCreateTESKMatrix(1, 1, valueClass->getClassID());
    vqArray_tag* numbers = vqCreateDoubleMatrix(1, 1, vqReal);
    // A meta-data array names the class but holds no object: null, not an error.
    vqArray_tag* metaData = omCreateOpaqueMetaDataArray(new OpaqueMetaData(valueClass->getClassID()));
    for (vqArray_tag* none : { empty, hollow, numbers, metaData }) {
        EXPECT_EQ(teskGetScalarObjectValue(valueClass->getClassID(), COSValue(none)), nullptr);
        vqDestroyArray(none);
    }
    EXPECT_EQ(teskGetScalarObjectValue(valueClass->getClassID(), COSValue(nullptr)), nullptr);
    vqDestroyArray(array);
}

TEST_F(ObjectArrayTest, DefiningClassReadsTheClassMetaObjectInAScalarArray)
{
    COSClassI* owner = valueClass;
    COSInterfacePtr list = owner->getMetaObject()->getFirstDown();
    ASSERT_TRUE(list);
    COSInterfacePtr member(makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIT>>(nullptr));
    list->addChild(COSGetSystemClient(), member);
    std::unique_ptr<ClassMemberContainerPI> prop(new ClassMemberContainerPI(getSchemaMethodClassID(),
        COSNameID("DefiningClass"), COSDataTypePtr("meta.class"), kPublicAccess, kPrivateAccess,
        ClassMemberContainerPI::kAttributes, nullptr));
    const long arrays = vqsim::liveArrays();

    const COSValue value = prop->getValue(member);
    auto* array = pointerValue<vqArray_tag*>(value);
    ASSERT_TRUE(teskIsTESK(array));
    EXPECT_TRUE(vqIsScalar(array));
    const COSInterfacePtr metaObject = COSClassI::igetClassInterface(owner->getClassID(), false);
    ASSERT_TRUE(metaObject);
    EXPECT_EQ(elementOf(array, 0), metaObject);
    prop->releaseValue(member, value);
    EXPECT_EQ(vqsim::liveArrays(), arrays);
    list->removeChild(COSGetSystemClient(), member);
}

} // namespace
} // namespace tesk
