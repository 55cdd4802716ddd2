// The objects an array value holds, at any depth, as the walk over the references objects hold
// sees them: depth first, containers slot by slot, each object array's elements in order.
#include "tests/classes/MethodCallSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/AllocationSweep.h"
#include "tests/types/TypesTestSupport.h"

#include <tesk/COSArrayDataType.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "classes/OpaqueMetaData.h"

namespace tesk {
namespace {

using Objects = std::vector<COSInterface*>;

using typestest::nested;

/// A container whose slots, in slot order, hold the arrays given (null leaves a slot empty).
vqArray_tag* filled(vqArray_tag* container, const std::vector<vqArray_tag*>& slots)
{
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        if (slots[slot])
            vqSetCell_730(container, slot, slots[slot]);
    return container;
}

void noMembers(COSGenericClass*, COSClass*, const COSClient*) { }

class MatrixInterfaceEnumerationTest : public calltest::MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        // A handle class: a stored value holds these very objects, not copies.
        COSGenericClass::createNewGenericClass(COSString("Held"), &noMembers)->setHandleClass(true);
        cls_ = COSClassI::igetClass(COSNameID("Held"), false);
        cls_->checkClass(true);
        any_ = dynamic_cast<COSArrayDataType*>(COSDataTypePtrHelper().getObject(anyPointer_));
        ASSERT_NE(any_, nullptr);
        for (COSInterfacePtr& object : objects_)
            object = cls_->getInstanceInterface();
    }
    // The arrays, and the references in them, go before the objects and their class.
    void TearDown() override
    {
        arrays_.leave();
        for (COSInterfacePtr& object : objects_)
            object = nullptr;
        MethodCallTestBase::TearDown();
    }

    COSInterface* obj(std::size_t index) { return objects_[index]; }
    /// A 1-by-1 object array holding the object.
    vqArray_tag* scalar(std::size_t index) { return omCreateCOSInterfaceScalar(obj(index)); }
    /// A 1-by-n object array of the objects given; null leaves an element empty.
    vqArray_tag* row(const Objects& elements)
    {
        vqArray_tag* array = omCreateTESKMatrix(1, elements.size(), cls_->getClassID());
        for (std::size_t i = 0; i < elements.size(); ++i)
            omSetArrayElement(array, i, elements[i]);
        return array;
    }

    Objects walk(vqArray_tag* value)
    {
        Objects found;
        for (Enumeration<COSInterface*> e = any_->getInterfaces(COSValue(value)); e.hasMoreElements();)
            found.push_back(e.nextElement());
        return found;
    }

    COSClassI* cls_ = nullptr;
    COSDataTypePtr anyPointer_ { "any" };
    COSArrayDataType* any_ = nullptr;
    COSInterfacePtr objects_[7];
    // Handles point to it; it outlives the arrays.
    mdsim::LanguageFunction function_ { { "nested", kFileFunctionType, {}, true, "" }, {} };
    vq::ArrayListScope arrays_;
};

TEST_F(MatrixInterfaceEnumerationTest, ValuesThatHoldNoObjectEnumerateNothing)
{
    const char* names[] = { "a" };
    struct Case {
        const char* name;
        vqArray_tag* value;
        bool enumerator; // whether the value is of a class that may hold objects
    };
    const Case cases[] = {
        { "null", nullptr, false },
        { "double array", vqsim::row({ 1, 2, 3 }), false },
        { "char array", vqCreateString("abc"), false },
        { "logical", vqCreateLogicalScalar(true), false },
        { "empty cell", vqCreateCellMatrix(0, 0), true },
        { "cell of empty slots", vqCreateCellMatrix(2, 2), true },
        { "cell of numbers and text",
            filled(vqCreateCellMatrix(1, 2), { vqsim::dbl(1), vqCreateString("x") }), true },
        { "struct without fields", vqCreateStructMatrix(1, 3, 0, nullptr), true },
        { "struct of numbers", filled(vqCreateStructMatrix(1, 1, 1, names), { vqsim::dbl(1) }), true },
        { "empty object array", omCreateTESKEmpty(cls_->getClassID()), true },
        { "object array of empty elements", row({ nullptr, nullptr }), true },
        { "meta-data array", omCreateOpaqueMetaDataArray(new OpaqueMetaData(COSNameID("Held"))), true },
        { "handle of a function without a workspace", mdsim::createFunctionHandle(function_), true },
        { "handle of a callable", vqsim::makeCallbackHandle({}), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enumeration<COSInterface*> e = any_->getInterfaces(COSValue(c.value));
        EXPECT_EQ(e.getEnumerator() != nullptr, c.enumerator);
        EXPECT_FALSE(e.hasMoreElements());
        EXPECT_THROW(e.nextElement(), ENoElements);
    }
}

TEST_F(MatrixInterfaceEnumerationTest, AnObjectArrayGivesItsObjectsInOrderPassingOverEmptyElements)
{
    EXPECT_EQ(walk(row({ obj(0), nullptr, obj(1) })), (Objects { obj(0), obj(1) }));
    EXPECT_EQ(walk(row({ nullptr, nullptr, obj(2) })), (Objects { obj(2) }));
    // The same object twice is two references, each enumerated.
    EXPECT_EQ(walk(row({ obj(3), obj(3) })), (Objects { obj(3), obj(3) }));
}

TEST_F(MatrixInterfaceEnumerationTest, ContainersAreWalkedDepthFirstSlotBySlot)
{
    const char* names[] = { "f", "g" };
    // A struct's slots run field by field within an element, element after element.
    vqArray_tag* s = filled(vqCreateStructMatrix(1, 2, 2, names),
        { row({ obj(1), obj(2) }), vqsim::dbl(5), nested(scalar(3), 1), nullptr });
    vqArray_tag* legacy = filled(vqCreateClassFolderObject(1, 1, 2, names), { vqsim::dbl(1), scalar(4) });
    vqArray_tag* outer
        = filled(vqCreateCellMatrix(1, 5), { scalar(0), s, vqCreateCellMatrix(0, 0), legacy, scalar(5) });
    EXPECT_EQ(walk(outer), (Objects { obj(0), obj(1), obj(2), obj(3), obj(4), obj(5) }));

    const char* field[] = { "f" };
    vqArray_tag* three
        = nested(filled(vqCreateStructMatrix(1, 1, 1, field), { row({ obj(0), obj(1), obj(2) }) }), 1);
    EXPECT_EQ(walk(three), (Objects { obj(0), obj(1), obj(2) }));
}

TEST_F(MatrixInterfaceEnumerationTest, AFunctionHandleGivesTheObjectOfItsWorkspace)
{
    vqArray_tag* handle = mdsim::createFunctionHandle(function_, obj(0));
    EXPECT_EQ(walk(handle), (Objects { obj(0) }));
    vqArray_tag* mixed = filled(vqCreateCellMatrix(1, 4),
        { mdsim::createFunctionHandle(function_), vqCreateSharedDataCopy(handle), scalar(1),
            mdsim::createFunctionHandle(function_, obj(2)) });
    EXPECT_EQ(walk(mixed), (Objects { obj(0), obj(1), obj(2) }));
}

TEST_F(MatrixInterfaceEnumerationTest, StoredValuesGiveTheirObjectsThoughHeldByInternalReferences)
{
    const COSValue stored = any_->copyInternal(COSValue(nested(row({ obj(0), nullptr, obj(1) }), 2)));
    EXPECT_EQ(cosiGetArrayElement(vqGetCell(vqGetCell(pointerValue<const vqArray_tag*>(stored), 0), 0), 0)
                  .getReferenceType(),
        kInternalReference);
    EXPECT_EQ(walk(pointerValue<vqArray_tag*>(stored)), (Objects { obj(0), obj(1) }));
    any_->destroyInternal(stored);
}

TEST_F(MatrixInterfaceEnumerationTest, NestingDeeperThanTheInlineStackStillFindsTheObject)
{
    const auto allocationsOfWalk = [this](vqArray_tag* value, Objects& found) {
        const testsupport::AllocationCounter counter;
        for (Enumeration<COSInterface*> e = any_->getInterfaces(COSValue(value)); e.hasMoreElements();)
            found.push_back(e.nextElement());
        return counter.count();
    };
    Objects shallow;
    shallow.reserve(2);
    // Sixteen cells fill the entries inside the enumerator.
    EXPECT_EQ(allocationsOfWalk(nested(row({ obj(0), obj(1) }), 16), shallow), 1) << "the enumerator alone";
    EXPECT_EQ(shallow, (Objects { obj(0), obj(1) }));

    Objects deep;
    deep.reserve(1);
    EXPECT_EQ(allocationsOfWalk(nested(scalar(2), 20), deep), 2) << "the enumerator and the grown stack";
    EXPECT_EQ(deep, (Objects { obj(2) }));
}

TEST_F(MatrixInterfaceEnumerationTest, AWalkThatRunsOutOfMemoryRaisesAndLeaksNothing)
{
    vqArray_tag* deep = nullptr;
    testsupport::sweepAllocationFailures({ "object walk", [&] { deep = nested(scalar(0), 40); },
        [&] {
            // Counted by hand: a vector would allocate in the failing stretch.
            Enumeration<COSInterface*> e = any_->getInterfaces(COSValue(deep));
            if (!e.hasMoreElements() || e.nextElement() != obj(0) || e.hasMoreElements())
                throw std::runtime_error("not the one object");
        },
        [](bool) { return std::string(); } });
}

} // namespace
} // namespace tesk
