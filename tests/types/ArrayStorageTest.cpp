// Arrays stored by an array type hold their objects by internal references, and give them back
// to the language when the stored copy goes.
#include "tests/classes/MethodCallSupport.h"

#include <tesk/COSArrayDataType.h>

namespace tesk {
namespace {

COSReferenceType kindOf(const vqArray_tag* objectArray)
{
    return cosiGetArrayElement(objectArray, 0).getReferenceType();
}

class ArrayStorageTest : public calltest::MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        cls_ = calltest::defineClass("Stored", {});
        any_ = dynamic_cast<COSArrayDataType*>(COSDataTypePtrHelper().getObject(anyPointer_));
        ASSERT_NE(any_, nullptr);
    }
    // The arrays, and the objects in them, go before their class.
    void TearDown() override
    {
        arrays_.leave();
        MethodCallTestBase::TearDown();
    }

    vqArray_tag* object() { return omCreateCOSInterfaceScalar(cls_->getInstanceInterface()); }

    COSClassI* cls_ = nullptr;
    COSDataTypePtr anyPointer_ { "any" };
    COSArrayDataType* any_ = nullptr;
    vq::ArrayListScope arrays_;
};

TEST_F(ArrayStorageTest, StoredCopiesHoldInternalReferencesAndMarkTheOlderSystemOnlyWhenAsked)
{
    vqArray_tag* objects = object();
    const COSValue internal = any_->copyInternal(COSValue(objects));
    const COSValue forCycles = any_->copyInternalForCycleDetectionReadyClass(COSValue(objects));
    for (const COSValue& stored : { internal, forCycles }) {
        const auto* copy = pointerValue<const vqArray_tag*>(stored);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, objects);
        EXPECT_EQ(kindOf(copy), kInternalReference);
        EXPECT_EQ(copy->scope(), 0) << "held by the property alone";
    }
    EXPECT_EQ(kindOf(objects), kExternalReference) << "the language's array keeps its references";
    EXPECT_TRUE(vqsim::isReferencedByOldSystem(pointerValue<const vqArray_tag*>(internal)));
    EXPECT_FALSE(vqsim::isReferencedByOldSystem(pointerValue<const vqArray_tag*>(forCycles)));
    any_->destroyInternal(internal);
    any_->destroyInternal(forCycles);
    EXPECT_EQ(any_->copyInternal(COSValue()), COSValue());
    any_->destroyInternal(COSValue());
}

TEST_F(ArrayStorageTest, AStoredCellGivesItsObjectsBackWhenItGoes)
{
    vqArray_tag* cell = vqCreateCellMatrix(1, 1);
    vqSetCell(cell, 0, object());
    const COSValue stored = any_->copyInternal(COSValue(cell));
    auto* copy = pointerValue<vqArray_tag*>(stored);
    ASSERT_EQ(kindOf(vqGetCell(static_cast<const vqArray_tag*>(copy), 0)), kInternalReference);
    EXPECT_EQ(kindOf(vqGetCell(static_cast<const vqArray_tag*>(cell), 0)), kExternalReference);
    vqDestroyArray(cell); // the stored copy is no longer shared
    // Giving the references back first keeps the object's counts of each kind right; a
    // leak-checked run sees the object if they are not.
    any_->destroyInternal(stored);
}

} // namespace
} // namespace tesk
