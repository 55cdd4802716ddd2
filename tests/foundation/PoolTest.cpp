// The value pool: interning, copy-on-write changes, errors, lifetime and memory.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <tesk/COSDataType.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>
#include <tesk/Pool.h>
#include <ut/ut.h>

#include "sim/TestTreeNode.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

namespace keys = component_DOVRIK::catalog_class;

/// Doubles boxed in utilities memory, so that every copy and destroy the pool
/// makes is visible: a lost value shows as a live value, a second destroy or
/// a read after destroy as a sanitizer fault.
class BoxedDoubleType : public COSDataType {
public:
    // Raised in copy and lowered in destroy. It is static, so it outlasts each fixture: a value
    // leaked by one test would still be counted in the next.
    static int liveValues;

    const char* getDeclarationName() const override { return "double"; }
    const char* getName() const override { return "double"; }
    COSStorageType getStorageType() const override { return kPointerStorage; }
    const char* getCategoryName() const override { return "Fundamental"; }
    int getSizeInBits() const override { return 64; }
    bool isEqual(COSValue a, COSValue b) const override
    {
        const double* x = pointerValue<const double*>(a);
        const double* y = pointerValue<const double*>(b);
        // With a null on either side the pointers themselves are compared: two nulls are equal,
        // and a null never equals a value. Two values compare with ==, so a NaN does not equal
        // itself, which the release test below depends on.
        return x && y ? *x == *y : x == y;
    }
    // Gives no order: 0 means equal and 2 stands for anything else, smaller or larger alike.
    int compare(COSValue a, COSValue b) const override { return isEqual(a, b) ? 0 : 2; }
    std::size_t getValueSizeInBytes(COSValue) const override { return sizeof(double); }
    COSValue copy(COSValue value) const override
    {
        const double* source = pointerValue<const double*>(value);
        // A null value copies to an empty COSValue and is not counted. destroy skips null in the
        // same way, so the count stays balanced.
        if (!source)
            return COSValue();
        // Taken from utilities memory so that utsim::liveBlocks and utsim::failAllocationAfter
        // cover the values as well as the pool's own blocks.
        auto* box = static_cast<double*>(utMalloc(sizeof(double)));
        if (!box)
            throw COSOutOfMemoryException();
        *box = *source;
        // Counted only once the box exists, so a copy that throws leaves the count as it was.
        ++liveValues;
        return COSValue(box);
    }
    void destroy(COSValue value) const override
    {
        if (double* box = pointerValue<double*>(value)) {
            --liveValues;
            utFree(box);
        }
    }
};

int BoxedDoubleType::liveValues = 0;

/// The meta object that carries a type as its data.
class TypeNode : public sim::TestTreeNode {
public:
    explicit TypeNode(COSDataType* type)
        : TestTreeNode("double")
        , type_(type)
    {
    }
    // Answers with the type whatever name is asked for.
    void* getData(COSNameID) override { return type_; }

private:
    COSDataType* type_;
};

// Dereferences without a check, so the element must hold a boxed value at this index; the zero
// value that a null handle gives cannot be read this way.
double read(const PoolElementPtr& element, std::size_t index)
{
    return *pointerValue<const double*>(element.getProperty(index));
}

class PoolTest : public ::testing::Test {
protected:
    // The baseline is taken after the fixture's members are built, so what they allocate does not
    // count as a leak.
    void SetUp() override { blocksBefore_ = utsim::liveBlocks(); }
    void TearDown() override
    {
        // A test that ends early may leave a failure armed, so it is switched off before anything
        // else runs. The test's own handles are locals of its body and are already gone here,
        // which is why all three counts must be back where they started.
        utsim::failAllocationAfter(0);
        EXPECT_EQ(BoxedDoubleType::liveValues, 0);
        EXPECT_EQ(node_.externalCount(), 0) << "the pool kept a column type";
        EXPECT_EQ(utsim::liveBlocks(), blocksBefore_);
    }

    PoolPtr makePool(std::size_t columns)
    {
        // Each column refers to the same node, so node_.externalCount() shows whether any pool
        // still holds a column type.
        std::vector<COSDataTypePtr> types(columns, COSDataTypePtr(&node_));
        return PoolPtr(types.data(), columns);
    }

    PoolElementPtr add(PoolPtr& pool, std::vector<double> tuple)
    {
        // The values point into the by-value tuple, which ends with this call. The pool therefore
        // has to keep copies of its own, and those copies are what liveValues counts.
        std::vector<COSValue> values;
        for (double& value : tuple)
            values.emplace_back(&value);
        return pool->addToPool(values.data(), values.size());
    }

    // The new value is passed by the address of a parameter, so it is valid only during the call.
    static void change(PoolPtr& pool, PoolElementPtr& element, double value, std::size_t index)
    {
        pool->changeProperty(element, COSValue(&value), index);
    }

    // Declared before node_, which takes its address, and so destroyed after it.
    BoxedDoubleType type_;
    TypeNode node_ { &type_ };
    long blocksBefore_ = 0;
};

TEST_F(PoolTest, EqualTuplesShareOneElementUntilTheLastHolderGoes)
{
    PoolPtr pool = makePool(2);
    PoolElementPtr first = add(pool, { 1, 2 });
    PoolElementPtr second = add(pool, { 1, 2 });
    EXPECT_EQ(first.getPtr(), second.getPtr());
    EXPECT_FALSE(first->isSingleton());
    // Two tuples of two values were added, yet two boxes are alive and not four, because the
    // second add found the first element.
    EXPECT_EQ(BoxedDoubleType::liveValues, 2);

    // Differs in the second column only, which is enough for an element of its own; four values
    // are now alive.
    PoolElementPtr other = add(pool, { 1, 3 });
    EXPECT_NE(other.getPtr(), first.getPtr());

    first.reset(nullptr);
    EXPECT_TRUE(second->isSingleton());
    second.reset(nullptr);
    // Of the four values, the two of [1,2] went with their last holder; the two left belong to
    // [1,3].
    EXPECT_EQ(BoxedDoubleType::liveValues, 2) << "the released tuple should be gone";
    // Gone from the pool too: adding it again makes a fresh singleton.
    PoolElementPtr again = add(pool, { 1, 2 });
    EXPECT_TRUE(again->isSingleton());
}

TEST_F(PoolTest, ChangingASharedTupleMovesOnlyTheChangingHolder)
{
    PoolPtr pool = makePool(2);
    PoolElementPtr a = add(pool, { 1, 2 });
    PoolElementPtr b = add(pool, { 1, 2 });

    // The element is shared, so it must not be written: a moves to a new element [1,3] while b
    // keeps [1,2].
    change(pool, a, 3, 1);
    EXPECT_EQ(read(a, 1), 3);
    EXPECT_EQ(read(b, 1), 2);
    EXPECT_NE(a.getPtr(), b.getPtr());

    // The second holder joins the element that already holds [1,3]; [1,2]
    // loses its last holder and its values go.
    change(pool, b, 3, 1);
    EXPECT_EQ(a.getPtr(), b.getPtr());
    EXPECT_EQ(BoxedDoubleType::liveValues, 2);
}

TEST_F(PoolTest, ChangingASingleHolder)
{
    PoolPtr pool = makePool(2);
    PoolElementPtr a = add(pool, { 1, 2 });
    PoolElement* before = a.getPtr();

    change(pool, a, 2, 1);
    EXPECT_EQ(a.getPtr(), before) << "same value: nothing changes";

    // No other element holds [1,3] and nobody shares this one, so the element stays. Its old
    // second value is destroyed as the new one is copied in, which keeps the count at two.
    change(pool, a, 3, 1);
    EXPECT_EQ(a.getPtr(), before) << "sole holder: changed in place";
    EXPECT_EQ(read(a, 1), 3);
    EXPECT_EQ(BoxedDoubleType::liveValues, 2);

    // Now an element [1,4] exists. Changing a in place would leave two equal elements in the pool,
    // so a has to join c, and [1,3] goes with its two values.
    PoolElementPtr c = add(pool, { 1, 4 });
    change(pool, a, 4, 1);
    EXPECT_EQ(a.getPtr(), c.getPtr()) << "moved to the element that holds the new tuple";
    EXPECT_EQ(BoxedDoubleType::liveValues, 2);
}

TEST_F(PoolTest, BadIndexCountAndHandleRaiseWithoutChangingAnything)
{
    PoolPtr pool = makePool(2);
    PoolElementPtr a = add(pool, { 1, 2 });
    std::vector<COSDataTypePtr> types(2, COSDataTypePtr(&node_));
    double three = 3;

    struct Case {
        const char* what;
        std::function<void()> call;
        std::string id;
        const char* message;
    };
    std::string const badIndex = keys::key_PoolInvalidIndex().getName();
    std::string const badSize = keys::key_PoolSizeMismatch().getName();
    // Same shape and same tuple as in the first pool, so the foreign element can be told apart
    // only by the pool it belongs to.
    PoolPtr other = makePool(2);
    PoolElementPtr foreign = add(other, { 1, 2 });
    PoolElementPtr null;
    // With two columns, index 2 is the first one past the end. The lambdas capture by reference,
    // so the handles, types and value above must outlive the loop.
    const Case cases[] = {
        { "changeProperty", [&] { pool->changeProperty(a, COSValue(&three), 2); }, badIndex,
            "Invalid index for property value.  Valid index values are 0 to 1." },
        { "getProperty", [&] { (void)a->getProperty(2); }, badIndex,
            "Invalid index for property value.  Valid index values are 0 to 1." },
        { "handle getProperty", [&] { (void)a.getProperty(7); }, badIndex,
            "Invalid index for property value.  Valid index values are 0 to 1." },
        { "setProperty", [&] { a->setProperty(COSValue(&three), types, 2); }, badIndex,
            "Invalid index for property value.  Valid index values are 0 to 1." },
        { "too few values", [&] { (void)add(pool, { 1 }); }, badSize,
            "The length of the vector of values being added to the pool does not match the pool "
            "configuration." },
        { "too many values",
            [&] {
                (void)add(pool, { 1, 2, 3 });
            },
            badSize,
            "The length of the vector of values being added to the pool does not match the pool "
            "configuration." },
        { "null handle", [&] { pool->changeProperty(null, COSValue(&three), 0); },
            keys::key_InvalidHandle().getName(), "Invalid or deleted object." },
        { "element of another pool", [&] { pool->changeProperty(foreign, COSValue(&three), 0); },
            keys::key_InvalidHandle().getName(), "Invalid or deleted object." },
    };
    // Four values at this point: two of a and two of foreign.
    const int liveBefore = BoxedDoubleType::liveValues;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectError<COSMsgException>(c.id, c.message, c.call);
        EXPECT_EQ(BoxedDoubleType::liveValues, liveBefore) << c.what;
        EXPECT_EQ(read(a, 1), 2) << c.what;
        // A failed call must not keep an extra reference to the element either.
        EXPECT_TRUE(a->isSingleton()) << c.what;
    }
}

TEST_F(PoolTest, PoolWithoutColumns)
{
    // Without columns every tuple is the same empty one, so both adds share an element, and a null
    // value array is accepted with a count of 0.
    PoolPtr pool = makePool(0);
    PoolElementPtr first = pool->addToPool(nullptr, 0);
    PoolElementPtr second = pool->addToPool(nullptr, 0);
    EXPECT_NE(first.getPtr(), nullptr);
    EXPECT_EQ(first.getPtr(), second.getPtr());
    // The upper bound in the message is the column count minus one, hence -1 here.
    expectError<InvalidIndexMsgException>(InvalidIndexMsgException::Key().getName(),
        "Invalid index for property value.  Valid index values are 0 to -1.",
        [&] { pool->changeProperty(first, COSValue(), 0); });
}

TEST_F(PoolTest, NullElementHandleReadsZero)
{
    // A null handle checks no index: 0 and 99 both read as the zero value, where a handle with an
    // element raises an error for a bad index.
    PoolElementPtr null;
    EXPECT_TRUE(null.getProperty(0).isZero());
    EXPECT_TRUE(null.getProperty(99).isZero());
}

TEST_F(PoolTest, ColumnPointerWithoutTypeIsRefused)
{
    // The first column is valid, so the refused constructor must also give back the reference it
    // may have taken to node_; TearDown checks that.
    COSDataTypePtr types[] = { COSDataTypePtr(&node_), COSDataTypePtr() };
    EXPECT_THROW(PoolPtr(types, 2), InvalidTypeMsgException);
}

// Elements used to be freed with their pool, leaving handles dangling; each
// element now holds its pool, and with it the column types.
TEST_F(PoolTest, ElementsKeepTheirPoolAndColumnTypesAlive)
{
    // Declared outside the inner block so that it outlives both the pool handle and the other
    // element.
    PoolElementPtr survivor;
    {
        PoolPtr pool = makePool(2);
        survivor = add(pool, { 5, 6 });
        PoolElementPtr gone = add(pool, { 7, 8 });
    }
    EXPECT_GT(node_.externalCount(), 0);
    EXPECT_EQ(read(survivor, 0), 5);
    EXPECT_EQ(read(survivor, 1), 6);
    survivor.reset(nullptr);
    // The fixture checks that pool, values and type references are all gone.
}

// A type whose isEqual is not reflexive (NaN) could never find the element by
// its own tuple on release, which left a freed element in the pool's list.
TEST_F(PoolTest, ReleasingATupleThatDoesNotEqualItselfLeavesNoFreedElementBehind)
{
    PoolPtr pool = makePool(2);
    PoolElementPtr nan = add(pool, { std::nan(""), 1 });
    // A lookup by value cannot find this tuple, yet both of its values must go.
    nan.reset(nullptr);
    EXPECT_EQ(BoxedDoubleType::liveValues, 0);
    // A search now walks the list; a freed element there is a read after free.
    PoolElementPtr later = add(pool, { std::nan(""), 1 });
    PoolElementPtr fresh = add(pool, { 2, 3 });
    EXPECT_TRUE(fresh->isSingleton());
}

/// Runs step with its first, second, ... allocation made to fail, calling
/// check after each failure, until it runs through; gives the number of
/// allocations it took.
long failEachAllocation(const std::function<void()>& step, const std::function<void(long)>& check)
{
    // The nth allocation fails in round n. A step with three allocations fails for n = 1, 2 and 3
    // and runs through at n = 4, which returns 3.
    for (long n = 1;; ++n) {
        utsim::failAllocationAfter(n);
        try {
            step();
            utsim::failAllocationAfter(0);
            return n - 1;
        } catch (const COSOutOfMemoryException&) {
            // Switched off before check runs, since check may allocate for itself.
            utsim::failAllocationAfter(0);
            check(n);
        }
    }
}

TEST_F(PoolTest, AllocationFailureLeavesNothingBehind)
{
    PoolPtr pool = makePool(2);
    PoolElementPtr a = add(pool, { 1, 2 });
    PoolElementPtr b = add(pool, { 1, 2 });
    const int liveBefore = BoxedDoubleType::liveValues;
    const long blocksBefore = utsim::liveBlocks();
    // Called after each failure: a and b must still share [1,2], which also lets the next round
    // start from the same state.
    auto unchanged = [&](long n) {
        EXPECT_EQ(a.getPtr(), b.getPtr()) << "failing allocation " << n;
        EXPECT_EQ(BoxedDoubleType::liveValues, liveBefore) << "failing allocation " << n;
        EXPECT_EQ(utsim::liveBlocks(), blocksBefore) << "failing allocation " << n;
    };

    // The tuple and its values are made outside the failing stretch: only the pool's fail.
    double tuple[] = { 9, 9 };
    const COSValue values[] = { COSValue(&tuple[0]), COSValue(&tuple[1]) };
    const long forAdd
        = failEachAllocation([&] { PoolElementPtr added = pool->addToPool(values, 2); }, unchanged);
    // The handle made in the step ends with it, so the round that succeeds leaves nothing in the
    // pool either.
    EXPECT_GE(forAdd, 3) << "an element and its two values";
    const long forChange = failEachAllocation([&] { change(pool, a, 3, 1); }, unchanged);
    // Two copies for the new tuple, one element and two copies for that element make five.
    EXPECT_GE(forChange, 5) << "the new tuple, then an element with its own two copies";
    EXPECT_EQ(read(a, 1), 3);
    EXPECT_EQ(read(b, 1), 2);
}

} // namespace
} // namespace tesk
