// The relational operators of meta.class: classes compared by inheritance, element by element
// over arrays of meta.class objects, a scalar against every element of the other side.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/ClassOpMI.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

// Run while the new class is being built. The superclass is given by name, so OpA has to be
// registered by then.
void deriveFromOpA(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addSuperclass(COSNameID("OpA"), false, 0, true);
}

// Names OpB alone; OpC reaches OpA through it, which gives the tests an inheritance two levels
// deep.
void deriveFromOpB(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addSuperclass(COSNameID("OpB"), false, 0, true);
}

// One constant object per operator serves all the tests, passed around as ClassOpMI, the base that
// compare() takes.
const ClassEqMI kEq;
const ClassNeMI kNe;
const ClassLtMI kLt;
const ClassGtMI kGt;
const ClassLeMI kLe;
const ClassGeMI kGe;

/// OpB derives from OpA and OpC from OpB; OpD stands alone. A null class is an empty element.
class ClassOpTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Bases are registered before the classes that name them.
        COSGenericClass::createNewGenericClass(COSString("OpA"), nullptr);
        COSGenericClass::createNewGenericClass(COSString("OpB"), &deriveFromOpA);
        COSGenericClass::createNewGenericClass(COSString("OpC"), &deriveFromOpB);
        COSGenericClass::createNewGenericClass(COSString("OpD"), nullptr);
        // classNamed also completes each class, so the superclasses are in place before a test
        // compares anything.
        a = classNamed("OpA");
        b = classNamed("OpB");
        c = classNamed("OpC");
        d = classNamed("OpD");
        ASSERT_TRUE(a && b && c && d);
        // Checks the whole chain from OpC over OpB to OpA, so that a wrong answer later points at
        // the operators and not at the set-up.
        ASSERT_TRUE(c->isDerivedFrom(a->getClassID()));
    }

    static COSClassI* classNamed(const char* name)
    {
        // An unknown name gives null, which the ASSERT in SetUp catches for the four members.
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        if (cls)
            cls->checkClass(true);
        return cls;
    }

    /// An m-by-n meta.class array of the classes' meta objects, in linear order.
    static vqArray_tag* metaArray(unsigned long m, unsigned long n, std::initializer_list<COSClassI*> classes)
    {
        // All slots start empty; those not covered by the list stay so.
        vqArray_tag* array = omCreateTESKMatrix(m, n, getSchemaClassClassID());
        unsigned long i = 0;
        for (COSClassI* cls : classes) {
            // A null class fills nothing but still uses up its place: { a, nullptr } leaves the
            // second slot empty.
            if (cls)
                omSetArrayElement(array, i, COSInterfacePtr(cls->getMetaObject()));
            ++i;
        }
        return array;
    }
    // scalar(nullptr) is a 1-by-1 array whose element is empty, which is not the same as an array
    // without elements.
    static vqArray_tag* scalar(COSClassI* cls) { return metaArray(1, 1, { cls }); }
    // At least one dimension should be 0: 0-by-3 has no elements, while 2-by-3 would have six
    // empty ones.
    static vqArray_tag* empty(unsigned long m = 0, unsigned long n = 0) { return metaArray(m, n, {}); }

    /// The operator's one output for the operands; the count of inputs given is 2 unless said.
    static vqArray_tag* compare(
        const ClassOpMI& op, const vqArray_tag* left, const vqArray_tag* right, int inputCount = 2)
    {
        // Both operands are always put in the array. With a count of 1 the second is there but not
        // announced, so an operator that read it anyway would give itself away by the result.
        const COSValue inputs[] = { COSValue(left), COSValue(right) };
        COSValue outputs[1];
        int outputCount = 1;
        op.invoke(nullptr, outputCount, outputs, inputCount, inputs);
        EXPECT_EQ(outputCount, 1);
        return pointerValue<vqArray_tag*>(outputs[0]);
    }

    /// The dimensions and the logicals, in linear order, of a logical array.
    static std::vector<std::size_t> dimsOf(const vqArray_tag* array)
    {
        // Copies all the dimensions, so an array with more than two is compared whole.
        return std::vector<std::size_t>(vqGetDims(array), vqGetDims(array) + vqGetNumberOfDimensions(array));
    }
    static std::vector<bool> valuesOf(const vqArray_tag* array)
    {
        EXPECT_TRUE(vqIsA(array, "logical"));
        const bool* values = vqGetLogicals(array);
        // Copied out because the logicals belong to the array.
        return std::vector<bool>(values, values + vqGetNumberOfElements(array));
    }

    // Holds the arrays made by the helpers and operators, so the tests destroy none of them.
    vq::TemporaryScope temporaries;
    // Borrowed from the class registry; a pointer is no longer valid once its class is removed.
    COSClassI* a = nullptr;
    COSClassI* b = nullptr;
    COSClassI* c = nullptr;
    COSClassI* d = nullptr;
};

TEST_F(ClassOpTest, ScalarsCompareByInheritance)
{
    struct Case {
        const ClassOpMI& op;
        const char* left;
        const char* right;
        bool expected;
    };
    // "Less than" means derived from: OpB lt OpA is true. The classes are given by name so that
    // the trace can show them.
    const Case cases[] = {
        { kLt, "OpB", "OpA", true },
        { kLe, "OpB", "OpA", true },
        { kGt, "OpA", "OpB", true },
        { kGe, "OpA", "OpB", true },
        { kLe, "OpA", "OpA", true },
        { kGe, "OpA", "OpA", true },
        { kEq, "OpA", "OpA", true },
        { kLt, "OpA", "OpA", false },
        { kGt, "OpA", "OpA", false },
        { kNe, "OpA", "OpA", false },
        { kNe, "OpA", "OpB", true },
        { kEq, "OpA", "OpB", false },
        // The order of the operands counts.
        { kLt, "OpA", "OpB", false },
        { kLe, "OpA", "OpB", false },
        { kGt, "OpB", "OpA", false },
        { kGe, "OpB", "OpA", false },
        // At any depth; unrelated classes are neither above nor below each other.
        { kLt, "OpC", "OpA", true },
        { kGt, "OpA", "OpC", true },
        { kLe, "OpD", "OpA", false },
        { kGe, "OpD", "OpA", false },
        { kNe, "OpD", "OpA", true },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.left) + " " + k.op.getName() + " " + k.right);
        const vqArray_tag* result = compare(k.op, scalar(classNamed(k.left)), scalar(classNamed(k.right)));
        // Two scalars give a 1-by-1 logical.
        EXPECT_EQ(dimsOf(result), (std::vector<std::size_t> { 1, 1 }));
        EXPECT_EQ(valuesOf(result), std::vector<bool> { k.expected });
    }
}

TEST_F(ClassOpTest, AScalarIsComparedWithEveryElementInItsOwnPlace)
{
    // Both elements derive from A, so exchanging the operands turns both answers around. An
    // operator that always took the scalar as its right side would fail the cases with the scalar
    // on the left.
    vqArray_tag* pair = metaArray(1, 2, { b, c });
    struct Case {
        const ClassOpMI& op;
        bool scalarLeft;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        { kLt, false, { true, true } }, // [B C] lt A
        { kGt, true, { true, true } }, // A gt [B C]
        { kLt, true, { false, false } }, // A lt [B C]
        { kGt, false, { false, false } }, // [B C] gt A
        { kEq, false, { false, false } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(
            std::string(k.op.getName()) + (k.scalarLeft ? ", scalar on the left" : ", scalar on the right"));
        // The table's operator is applied in the written order; the scalar really changes sides.
        const vqArray_tag* result
            = k.scalarLeft ? compare(k.op, scalar(a), pair) : compare(k.op, pair, scalar(a));
        EXPECT_EQ(dimsOf(result), (std::vector<std::size_t> { 1, 2 }));
        EXPECT_EQ(valuesOf(result), k.expected);
    }
}

TEST_F(ClassOpTest, AnElementWithoutAClassComparesFalseUnderEveryOperator)
{
    // An empty slot beside a class, and an empty scalar against a pair: ne says false too.
    for (const ClassOpMI* op : std::initializer_list<const ClassOpMI*> { &kEq, &kNe, &kLe, &kGe }) {
        SCOPED_TRACE(op->getName());
        // The first slots compare A with A, which is true for eq, le and ge but false for ne. That
        // is why only the second slot is checked.
        const std::vector<bool> got
            = valuesOf(compare(*op, metaArray(1, 2, { a, nullptr }), metaArray(1, 2, { a, a })));
        EXPECT_FALSE(got[1]);
        // The empty scalar is spread over both elements and makes both false, even where ne would
        // find a difference.
        EXPECT_EQ(valuesOf(compare(*op, scalar(nullptr), metaArray(1, 2, { a, b }))),
            (std::vector<bool> { false, false }));
        EXPECT_EQ(valuesOf(compare(*op, metaArray(1, 2, { a, b }), scalar(nullptr))),
            (std::vector<bool> { false, false }));
    }
    // The meta object of a class that has gone has no class either.
    COSInterfacePtr leftOver(d->getMetaObject());
    // Made before the class is removed, since d must not be used afterwards.
    vqArray_tag* gone = scalar(d);
    COSClassI::removeClass(COSNameID("OpD"));
    // The meta object outlives its class while something holds it, but no longer leads to one.
    ASSERT_EQ(cosiToClass(leftOver), nullptr);
    // OpD was another class than OpA, yet with no class behind the element even ne is false.
    EXPECT_EQ(valuesOf(compare(kNe, gone, scalar(a))), std::vector<bool> { false });
}

TEST_F(ClassOpTest, ArraysOfTheSameSizeCompareElementByElement)
{
    // Column-major: the first column is (A, D) against (A, A), and so on.
    const vqArray_tag* result
        = compare(kLe, metaArray(2, 3, { a, d, b, a, c, b }), metaArray(2, 3, { a, a, a, b, a, c }));
    EXPECT_EQ(dimsOf(result), (std::vector<std::size_t> { 2, 3 }));
    // Slot by slot: A le A true, D le A false, B le A true, A le B false, C le A true, B le C
    // false.
    EXPECT_EQ(valuesOf(result), (std::vector<bool> { true, false, true, false, true, false }));

    // More than two dimensions: the result takes the shape of the array side, whole.
    vqArray_tag* block = empty();
    // 2 * 1 * 2 gives four slots, one for each class. The helper makes two dimensions at most, so
    // an empty array is resized instead.
    const std::size_t threeD[] = { 2, 1, 2 };
    omResizeTESKArray(block, 3, threeD);
    unsigned long i = 0;
    for (COSClassI* cls : { a, b, c, d })
        omSetArrayElement(block, i++, COSInterfacePtr(cls->getMetaObject()));
    // "A ge x" and "x le A" ask the same thing, so both sides share one expected result: true for
    // A, B and C, false for the unrelated D.
    for (const bool scalarLeft : { false, true }) {
        const vqArray_tag* expanded
            = scalarLeft ? compare(kGe, scalar(a), block) : compare(kLe, block, scalar(a));
        EXPECT_EQ(dimsOf(expanded), (std::vector<std::size_t> { 2, 1, 2 }));
        EXPECT_EQ(valuesOf(expanded), (std::vector<bool> { true, true, true, false }));
    }
}

TEST_F(ClassOpTest, TwoEmptyOrMissingOperandsGiveAnEmptyLogical)
{
    struct Case {
        const char* what;
        unsigned long leftM, leftN, rightM, rightN;
        int inputCount;
        bool nullRight;
    };
    // None of these is an error, although the shapes differ or an operand is missing: with no
    // elements on either side there is nothing to compare.
    const Case cases[] = {
        { "0-by-0 and 0-by-0", 0, 0, 0, 0, 2, false },
        // Not the left operand's shape: empty is always 0-by-0.
        { "0-by-3 and 1-by-0", 0, 3, 1, 0, 2, false },
        { "empty and a null operand", 0, 1, 0, 0, 2, true },
        { "empty and no second input", 0, 2, 0, 0, 1, false },
    };
    // The result must be the same with and without a running dispatcher, so all cases go through
    // both.
    for (const bool withDispatcher : { false, true }) {
        // Optional, so that a dispatcher exists in the second pass alone and ends with it.
        std::optional<mdsim::DispatcherScope> dispatcher;
        sim::RecordingObjectSystem objectSystem;
        if (withDispatcher) {
            dispatcher.emplace();
            mdsim::setObjectSystem(&objectSystem);
        }
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (withDispatcher ? ", dispatcher running" : ""));
            // For the null case the right-hand dimensions of the table are not used.
            const vqArray_tag* right = k.nullRight ? nullptr : empty(k.rightM, k.rightN);
            const vqArray_tag* result = compare(kLt, empty(k.leftM, k.leftN), right, k.inputCount);
            EXPECT_EQ(dimsOf(result), (std::vector<std::size_t> { 0, 0 }));
            EXPECT_TRUE(vqIsA(result, "logical"));
        }
        // The object system is a local of this pass, so it is unset before it goes out of scope.
        if (withDispatcher)
            mdsim::setObjectSystem(nullptr);
    }
}

TEST_F(ClassOpTest, SizesThatDoNotAgreeRaiseBeforeAnyOutput)
{
    struct Case {
        const char* what;
        vqArray_tag* left;
        vqArray_tag* right;
        int inputCount;
    };
    // A scalar is not stretched to fit an empty or missing operand, in either order; only two
    // operands without elements go together.
    const Case cases[] = {
        { "1-by-2 and 1-by-3", metaArray(1, 2, { a, b }), metaArray(1, 3, { a, b, c }), 2 },
        // Same number of elements, another shape.
        { "2-by-3 and 3-by-2", metaArray(2, 3, {}), metaArray(3, 2, {}), 2 },
        { "empty and scalar", empty(), scalar(a), 2 },
        { "scalar and empty", scalar(a), empty(1, 0), 2 },
        { "scalar and a null operand", scalar(a), nullptr, 2 },
        { "scalar and no second input", scalar(a), scalar(a), 1 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const COSValue inputs[] = { COSValue(k.left), COSValue(k.right) };
        // A recognizable value, so that any write to the output before the error would show.
        const COSValue untouched = COSValue::fromWord(0x5eed);
        COSValue outputs[1] = { untouched };
        // No call here gives seven outputs, so a changed count shows as well. The array has room
        // for just one.
        int outputCount = 7;
        expectError<vq::ArrayException>("DOVRIK:vq:err10", "Matrix dimensions must agree.",
            [&] { kEq.invoke(nullptr, outputCount, outputs, k.inputCount, inputs); });
        EXPECT_EQ(outputs[0], untouched);
        EXPECT_EQ(outputCount, 7);
    }
}

// Called directly, past the signature's conversion: an operand that holds no objects is refused,
// never read as one.
TEST_F(ClassOpTest, AnOperandThatIsNoObjectArrayIsRefused)
{
    // Both are 1-by-1 like the object scalar, so the sizes agree and the refusal can only come
    // from what the array holds.
    for (vqArray_tag* other : { vqCreateDoubleMatrix(1, 1, vqReal), vqCreateLogicalScalar(true) }) {
        SCOPED_TRACE(vqGetClassName(other));
        // Tried on both sides, since each operand needs a check of its own.
        for (const bool otherLeft : { false, true }) {
            expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
                [&] { otherLeft ? compare(kEq, other, scalar(a)) : compare(kEq, scalar(a), other); });
        }
    }
}

TEST_F(ClassOpTest, TheOperatorsDescribeThemselves)
{
    // Runs parallel to names, and the loop bound of 6 must follow if an operator is added.
    const ClassOpMI* operators[] = { &kEq, &kNe, &kLt, &kGt, &kLe, &kGe };
    const char* names[] = { "eq", "ne", "lt", "gt", "le", "ge" };
    for (std::size_t i = 0; i < 6; ++i) {
        const ClassOpMI& op = *operators[i];
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(op.getName(), names[i]);
        EXPECT_FALSE(op.isStatic());
        // The static lookups of meta.class answer false here.
        EXPECT_TRUE(op.doesMethodOverrideAllSignatures());
        COSMethodSignature* signature = op.getMethodSignature();
        ASSERT_NE(signature, nullptr);
        // The method keeps the signature, so callers share one object and must not delete it.
        EXPECT_EQ(signature, op.getMethodSignature()) << "built once and kept";
        ASSERT_EQ(signature->getNumberOfInputs(), 2);
        ASSERT_EQ(signature->getNumberOfOutputs(), 1);
        EXPECT_EQ(signature->getInputType(0), COSNameID("meta.class"));
        EXPECT_EQ(signature->getInputType(1), COSNameID("meta.class"));
        EXPECT_EQ(signature->getOutputType(0), COSNameID("logical"));
    }
}

} // namespace
} // namespace tesk
