// Objects inside values: counting the objects of a class in nested arrays and
// in what the class itself holds, copying property values between instances,
// and converting stored array values.
#include <gtest/gtest.h>

#include <map>

#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericEnum.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericPropI.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestArrayType.h"
#include "sim/TestDataType.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

class MapProp;

/// The properties the test classes were given, for the tests to reach.
struct MadeProps {
    // Of "Keeper".
    COSGenericPropI* held = nullptr;
    COSGenericPropI* shared = nullptr;
    COSGenericPropI* plain = nullptr;
    // Of "Mixed".
    COSGenericPropI* generic = nullptr;
    MapProp* mapped = nullptr;
    MapProp* refusing = nullptr;
};

MadeProps& madeProps()
{
    static MadeProps made;
    return made;
}

void addKeeperProps(COSGenericClass*, COSClass* cls, const COSClient*)
{
    MadeProps& p = madeProps();
    p.held = new COSGenericPropI(COSString("Held"), COSNameID("objarr"), COSNameID());
    p.shared = new COSGenericPropI(COSString("Shared"), COSNameID("objarr"), COSNameID());
    p.shared->setStatic(true);
    p.plain = new COSGenericPropI(COSString("Plain"), COSNameID("w"), COSNameID());
    for (COSGenericPropI* prop : { p.held, p.shared, p.plain })
        cls->addProperty(prop);
}

void addSuperKeeper(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addSuperclass(COSNameID("Keeper"), false, 0, true);
}

class InstanceHoldingTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestArrayType("objarr"));
        COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
        COSGenericClass::createNewGenericClass(COSString("Keeper"), &addKeeperProps);
        COSGenericClass::createNewGenericClass(COSString("SubKeeper"), &addSuperKeeper);
        keeper = COSClassI::igetClass(COSNameID("Keeper"), false);
        ASSERT_NE(nullptr, keeper);
        keeper->checkClass(true);
    }

    /// An m-by-n object array of new instances of the class.
    static vqArray_tag* objects(COSClassI* cls, unsigned long m, unsigned long n)
    {
        vqArray_tag* array = omCreateTESKMatrix(m, n, cls->getClassID());
        for (unsigned long i = 0; i < m * n; ++i)
            omSetArrayElement(array, i, cls->createInstance());
        return array;
    }

    COSClassI* keeper = nullptr;
};

TEST_F(InstanceHoldingTest, CountsObjectsOfTheClassInCellsAndStructureFields)
{
    COSClassI* sub = COSClassI::igetClass(COSNameID("SubKeeper"), false);
    const char* field = "f";
    vqArray_tag* record = vqCreateStructMatrix(1, 1, 1, &field);
    vqSetFieldByNumber_730(record, 0, 0, objects(keeper, 2, 3));
    vqArray_tag* cell = vqCreateCellMatrix(1, 4);
    vqSetCell(cell, 0, record);
    vqSetCell(cell, 1, omCreateTESKEmpty(keeper->getClassID()));
    vqSetCell(cell, 2, objects(sub, 1, 1));
    vqSetCell(cell, 3, vqCreateDoubleMatrix(2, 2, vqReal));

    EXPECT_EQ(7u, countInstances(cell, COSString("Keeper")));
    EXPECT_EQ(1u, countInstances(cell, COSString("SubKeeper")));
    EXPECT_EQ(0u, countInstances(nullptr, COSString("Keeper")));
    vqDestroyArray(cell);
}

TEST_F(InstanceHoldingTest, TheClassCountsItsDefaultsAndAStaticValueThatIsNotTheDefault)
{
    MadeProps& p = madeProps();
    p.held->setFactoryDefault(COSValue(objects(keeper, 1, 1)));
    vqArray_tag* two = objects(keeper, 1, 2);
    p.shared->setFactoryDefault(COSValue(two));
    EXPECT_EQ(3u, keeper->numInstancesUsedByThisClass());

    // A copy of the default is the default still.
    p.shared->setRawValue(nullptr, COSValue(two));
    EXPECT_EQ(3u, keeper->numInstancesUsedByThisClass());

    p.shared->setRawValue(nullptr, COSValue(objects(keeper, 1, 3)));
    EXPECT_EQ(6u, keeper->numInstancesUsedByThisClass());
}

vqArray_tag* unchanged(vqArray_tag* array)
{
    return array;
}

vqArray_tag* replaced(vqArray_tag*)
{
    return vqCreateDoubleMatrix(1, 5, vqReal);
}

TEST_F(InstanceHoldingTest, ConvertingStoredArraysStoresOnlyWhatTheFunctionChanged)
{
    MadeProps& p = madeProps();
    COSInterfacePtr object = keeper->createInstance();
    p.held->setRawValue(object, COSValue(vqCreateDoubleMatrix(1, 1, vqReal)));
    const COSValue before = p.held->getRawValue(object);

    omConvertSavedArrayPropertyValues(object, &unchanged);
    EXPECT_EQ(before, p.held->getRawValue(object));

    omConvertSavedArrayPropertyValues(object, &replaced);
    auto* after = pointerValue<vqArray_tag*>(p.held->getRawValue(object));
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(5u, vqGetNumberOfElements(after));
}

TEST_F(InstanceHoldingTest, CopyTakesEveryCopyableStoredValue)
{
    MadeProps& p = madeProps();
    COSInterfacePtr source = keeper->createInstance();
    p.plain->setRawValue(source, COSValue::fromWord(41));
    p.held->setRawValue(source, COSValue(vqCreateDoubleMatrix(3, 1, vqReal)));

    COSInterfacePtr copy = keeper->getInstanceInterface();
    auto* target = COSInterfaceI::from(copy);
    target->copyFrom(source);
    EXPECT_TRUE(copy->isAllocated());
    EXPECT_TRUE(copy->isConstructed());
    EXPECT_EQ(41u, p.plain->getRawValue(copy).word());
    auto* held = pointerValue<vqArray_tag*>(p.held->getRawValue(copy));
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(3u, vqGetNumberOfElements(held));
}

/// A property of another kind than the generic one: it keeps its values in a
/// map and can refuse to give one out.
class MapProp : public COSPropInfo {
public:
    MapProp(const char* name, std::uint64_t factoryDefault)
        : name_(name)
        , default_(factoryDefault)
    {
    }

    const char* getName() const override { return name_; }
    COSValue getFactoryDefault() const override { return COSValue::fromWord(default_); }
    COSDataTypePtr getDataType() const override { return COSDataTypePtr(COSNameID("w")); }
    MemberAccess getMemberGetAccess() const override { return kPublicAccess; }
    MemberAccess getMemberSetAccess() const override { return kPublicAccess; }
    bool isSealed() const override { return false; }
    bool isInitAllowed() const override { return true; }
    bool isDefaultAllowed() const override { return true; }
    bool isResetAllowed() const override { return true; }
    bool isAbstract() const override { return false; }
    bool isTransient() const override { return false; }
    bool isCopyAllowed() const override { return true; }
    bool isListenerGetAllowed() const override { return false; }
    bool isListenerSetAllowed() const override { return false; }
    bool isInspectAllowed() const override { return true; }
    bool isAbortSet() const override { return false; }
    bool isVisible() const override { return true; }
    bool isStatic() const override { return false; }
    bool isDependent() const override { return false; }
    bool isGrandfathered() const override { return false; }
    COSValue getValue(COSInterface* object) override
    {
        if (refuseReads)
            throwError<GetDeniedMsgException>(name_, "Mixed");
        return COSValue::fromWord(values[object]);
    }
    void setValue(COSInterface* object, COSValue value) override
    {
        ++stores;
        values[object] = value.word();
    }
    void releaseValue(COSInterface*, COSValue) override { ++releases; }

    std::map<COSInterface*, std::uint64_t> values;
    int stores = 0;
    int releases = 0;
    bool refuseReads = false;

private:
    const char* name_;
    std::uint64_t default_;
};

void addMixedProps(COSGenericClass*, COSClass* cls, const COSClient*)
{
    MadeProps& p = madeProps();
    p.generic = new COSGenericPropI(COSString("G"), COSNameID("w"), COSNameID());
    p.generic->setFactoryDefault(COSValue::fromWord(2));
    p.mapped = new MapProp("M", 3);
    p.refusing = new MapProp("Bad", 4);
    cls->addProperty(p.generic);
    cls->addProperty(p.mapped);
    cls->addProperty(p.refusing);
}

TEST_F(InstanceHoldingTest, APropertyOfAnotherKindSendsInitAndCopyThroughTheDirectRoad)
{
    COSGenericClass::createNewGenericClass(COSString("Mixed"), &addMixedProps);
    COSClassI* mixed = COSClassI::igetClass(COSNameID("Mixed"), false);
    MadeProps& p = madeProps();

    COSInterfacePtr source = mixed->createInstance();
    ASSERT_TRUE(source);
    EXPECT_EQ(2u, p.generic->getRawValue(source).word());
    EXPECT_EQ(3u, p.mapped->values[source]);
    EXPECT_EQ(4u, p.refusing->values[source]);
    EXPECT_EQ(1, p.mapped->stores);

    p.generic->setRawValue(source, COSValue::fromWord(20));
    p.mapped->values[source] = 30;
    p.refusing->values[source] = 40;
    COSInterfacePtr target = mixed->createInstance();
    p.mapped->stores = 0;
    p.mapped->releases = 0;
    p.refusing->refuseReads = true;
    // A value that cannot be read is left as it was; the copy goes on.
    EXPECT_NO_THROW(COSInterfaceI::from(target)->copyFrom(source));
    EXPECT_EQ(20u, p.generic->getRawValue(target).word());
    EXPECT_EQ(30u, p.mapped->values[target]);
    EXPECT_EQ(1, p.mapped->stores);
    EXPECT_EQ(1, p.mapped->releases);
    EXPECT_EQ(4u, p.refusing->values[target]);
    p.refusing->refuseReads = false;
}

COSGenericEnum*& heldMember()
{
    static COSGenericEnum* member = nullptr;
    return member;
}

void addHeldMember(COSGenericClass*, COSClass* cls, const COSClient*)
{
    heldMember() = COSGenericEnum::createNewGenericEnum(COSString("Only"));
    cls->addEnumeration(heldMember());
}

TEST_F(InstanceHoldingTest, AnEnumerationMemberCountsItsObjectWhileNothingElseHoldsIt)
{
    COSGenericClass::createNewGenericClass(COSString("Holding"), &addHeldMember);
    COSClassI* holding = COSClassI::igetClass(COSNameID("Holding"), false);
    holding->checkClass(true);
    EXPECT_EQ(0u, holding->numInstancesUsedByThisClass());

    vqArray_tag* value = objects(keeper, 1, 1);
    heldMember()->setValue(value);
    COSInterfacePtr elsewhere = omGetArrayElement(value, 0);
    vqDestroyArray(value);
    // Held by the member and by the test: someone else keeps it alive.
    EXPECT_EQ(0u, holding->numInstancesUsedByThisClass());
    elsewhere = nullptr;
    EXPECT_EQ(1u, holding->numInstancesUsedByThisClass());
    // Asking does not change the answer.
    EXPECT_EQ(1u, holding->numInstancesUsedByThisClass());
}

} // namespace
} // namespace tesk
