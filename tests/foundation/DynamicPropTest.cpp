// Dynamic property descriptions: the value held in the description, the
// custom get/set object, the links to the owner and the rooting object, and
// what destruction asks of the owner.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <dispatcher/LanguageFunction.h>
#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericDynamicPropI.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "sim/TestTreeNode.h"
#include "tests/support/GlobalRegistrations.h"

namespace {

using namespace tesk;

/// Values held by pointer: each copy is a fresh cell, and each release is
/// logged by the number the cell holds.
class HeldType : public sim::TestDataType {
public:
    explicit HeldType(const char* name)
        : TestDataType(name, nullptr, kPointerStorage)
    {
    }
    COSValue copyInternal(COSValue value) const override
    {
        auto* cell = pointerValue<std::int64_t*>(value);
        return cell ? COSValue(new std::int64_t(*cell)) : COSValue();
    }
    void destroyInternal(COSValue value) const override
    {
        auto* cell = pointerValue<std::int64_t*>(value);
        if (!cell)
            return;
        released.push_back(*cell);
        delete cell;
    }
    mutable std::vector<std::int64_t> released;
};

/// Values are environment arrays; each copy is a shared copy, and releases
/// are counted.
class ArrayType : public sim::TestDataType {
public:
    ArrayType()
        : TestDataType("arr", nullptr, kPointerStorage)
    {
    }
    bool isDOVRIKArrayType() const override { return true; }
    COSValue copyInternal(COSValue value) const override
    {
        auto* array = pointerValue<vqArray_tag*>(value);
        return array ? COSValue(vqCreateSharedCopyNotOnArrayList(array)) : COSValue();
    }
    void destroyInternal(COSValue value) const override
    {
        if (auto* array = pointerValue<vqArray_tag*>(value)) {
            ++released;
            vqDestroyArray(array);
        }
    }
    mutable int released = 0;
};

/// What a get or set function saw, and what it answers.
struct FunctionLog {
    int calls = 0;
    int inputCount = -1;
    std::vector<COSInterface*> objects;
    std::vector<double> values;
    double answer = 0;
};

void recordCall(void* payload, int, vqArray_tag** outs, int nin, vqArray_tag** ins)
{
    auto* log = static_cast<FunctionLog*>(payload);
    ++log->calls;
    log->inputCount = nin;
    if (nin > 0 && teskIsTESK(ins[0]))
        log->objects.push_back(omGetArrayElement(ins[0], 0));
    if (nin > 1)
        log->values.push_back(
            *static_cast<const double*>(vqGetData(static_cast<const vqArray_tag*>(ins[1]))));
    vqArray_tag* result = vqCreateDoubleMatrix(1, 1, vqReal);
    *static_cast<double*>(vqGetData(result)) = log->answer;
    outs[0] = result;
}

double numberIn(COSValue value)
{
    return *static_cast<const double*>(
        vqGetData(static_cast<const vqArray_tag*>(pointerValue<vqArray_tag*>(value))));
}

/// Answers from its own cell and logs what it is asked.
class RecordingGetSet : public COSCustomDynamicPropGetSet {
public:
    explicit RecordingGetSet(bool& deleted)
        : deleted_(deleted)
    {
    }
    ~RecordingGetSet() override { deleted_ = true; }
    COSValue getValue(COSInterface* object) override
    {
        lastObject = object;
        return COSValue::fromInt(41);
    }
    void setValue(COSInterface* object, COSValue value) override
    {
        lastObject = object;
        stored = value;
    }
    void release(COSInterface*, COSValue value) override { released.push_back(value); }

    COSInterface* lastObject = nullptr;
    COSValue stored;
    std::vector<COSValue> released;

private:
    bool& deleted_;
};

/// An owner that logs the dynamic properties it is asked to remove.
class Owner : public sim::TestTreeNode {
public:
    bool isBeingDestroyed() const override { return beingDestroyed; }
    void removeDynamicProperty(COSNameID name) override
    {
        removed.push_back(name.getText());
        if (property)
            property->setOwningObject(nullptr);
    }
    bool beingDestroyed = false;
    COSGenericDynamicPropI* property = nullptr;
    std::vector<std::string> removed;
};

class DynamicPropTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        any_ = new HeldType("held any");
        COSTypeRepository::addGlobalType(any_);
    }

    static std::unique_ptr<COSGenericDynamicPropI> make(const char* type = "held any")
    {
        return std::unique_ptr<COSGenericDynamicPropI>(static_cast<COSGenericDynamicPropI*>(
            COSGenericProp::createNewDynamicProp(COSString("dp"), COSNameID(type), COSNameID(""))));
    }

    HeldType* any_ = nullptr;
};

TEST_F(DynamicPropTest, NewPropertyHoldsNoValueAndGivesBackNothing)
{
    auto property = make();
    EXPECT_FALSE(property->isInitAllowed());
    EXPECT_EQ(property->getOwningObject(), nullptr);
    COSValue value = property->getValue(nullptr);
    EXPECT_TRUE(value.isZero());
    property->releaseValue(nullptr, value);
    EXPECT_TRUE(any_->released.empty());
}

TEST_F(DynamicPropTest, StoredValueIsTheTypesCopyForEveryObject)
{
    auto property = make();
    std::int64_t one = 1, two = 2;
    sim::TestTreeNode a, b;
    property->setValue(&a, COSValue(&one));
    auto* held = pointerValue<std::int64_t*>(property->getValue(&b));
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &one);
    EXPECT_EQ(*held, 1);
    property->releaseValue(&b, COSValue(held));
    EXPECT_TRUE(any_->released.empty()) << "without a get function the stored value is handed out";
    property->setRawValue(nullptr, COSValue(&two));
    EXPECT_EQ(any_->released, (std::vector<std::int64_t> { 1 }));
    property.reset();
    EXPECT_EQ(any_->released, (std::vector<std::int64_t> { 1, 2 }));
}

TEST_F(DynamicPropTest, TypeThatDoesNotResolveIsRaisedByTheFactories)
{
    EXPECT_THROW(make("Unknown x"), InvalidTypeMsgException);
    bool deleted = false;
    RecordingGetSet custom(deleted);
    EXPECT_THROW((void)COSGenericProp::createNewDynamicProp(
                     COSString("dp"), &custom, COSNameID("Unknown x"), COSNameID()),
        InvalidTypeMsgException);
    EXPECT_FALSE(deleted) << "a failed factory leaves the custom object with its caller";
}

TEST_F(DynamicPropTest, CustomGetSetTakesOverAndGoesWithTheDescription)
{
    bool deleted = false;
    auto* custom = new RecordingGetSet(deleted);
    std::unique_ptr<COSGenericDynamicPropI> property(static_cast<COSGenericDynamicPropI*>(
        COSGenericProp::createNewDynamicProp(COSString("dp"), custom, COSNameID("held any"), COSNameID())));
    EXPECT_FALSE(property->isInitAllowed());
    sim::TestTreeNode object;
    EXPECT_EQ(property->getValue(&object).asInt(), 41);
    EXPECT_EQ(custom->lastObject, &object);
    property->setValue(&object, COSValue::fromInt(9));
    EXPECT_EQ(custom->stored.asInt(), 9);
    EXPECT_TRUE(property->getRawValue(&object).isZero()) << "the stored value is not used";
    property->releaseValue(&object, COSValue::fromInt(41));
    ASSERT_EQ(custom->released.size(), 1u);
    property.reset();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(any_->released.empty());
}

TEST_F(DynamicPropTest, DestructionAsksALiveOwnerToRemoveTheProperty)
{
    for (bool beingDestroyed : { false, true }) {
        SCOPED_TRACE(beingDestroyed);
        Owner owner;
        owner.beingDestroyed = beingDestroyed;
        auto* property = make().release();
        owner.property = property;
        property->setOwningObject(&owner);
        delete property;
        EXPECT_EQ(
            owner.removed, beingDestroyed ? std::vector<std::string>() : std::vector<std::string> { "dp" });
    }
}

TEST_F(DynamicPropTest, OwnerKeepsTheRootingObjectReachable)
{
    COSGenericClass::createNewGenericClass(COSString("DynOwner"), nullptr);
    COSGenericClass::createNewGenericClass(COSString("DynRooting"), nullptr);
    COSInterfacePtr ownerMeta = COSClassI::igetClassInterface(COSNameID("DynOwner"), false);
    COSInterfacePtr rootingMeta = COSClassI::igetClassInterface(COSNameID("DynRooting"), false);
    auto* owner = COSInterfaceI::from(ownerMeta);
    auto* rooting = COSInterfaceI::from(rootingMeta);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(rooting, nullptr);
    vqSetIsRoot(owner->getRootRecord(), true);
    vqSetIsRoot(rooting->getRootRecord(), false);

    auto property = make();
    property->setRootingObject(rooting);
    EXPECT_FALSE(vqIsRooted(rooting->getRootRecord(), nullptr));
    property->setOwningObject(owner);
    EXPECT_TRUE(vqIsRooted(rooting->getRootRecord(), nullptr));
    property->setOwningObject(nullptr);
    EXPECT_FALSE(vqIsRooted(rooting->getRootRecord(), nullptr));
    EXPECT_EQ(property->getOwningObject(), nullptr);
}

TEST_F(DynamicPropTest, EachReadCallsTheGetFunctionOnceAndItsCopyIsReleasedOnce)
{
    auto* type = new ArrayType();
    COSTypeRepository::addGlobalType(type);
    auto property = make("arr");
    FunctionLog log;
    log.answer = 3;
    vqArray_tag* handle = vqCreateFunctionHandle(&recordCall, &log, nullptr, nullptr);
    property->setGetFunction(handle);
    vqDestroyArray(handle);
    COSInterfacePtr object = sim::TestTreeNode::make("o");

    const long before = vqsim::liveArrays();
    for (int read = 1; read <= 2; ++read) {
        COSValue value = property->getValue(object);
        EXPECT_EQ(log.calls, read);
        EXPECT_EQ(numberIn(value), 3);
        property->releaseValue(object, value);
        EXPECT_EQ(type->released, read);
    }
    EXPECT_EQ(log.inputCount, 1);
    EXPECT_EQ(log.objects, (std::vector<COSInterface*> { object, object }));
    EXPECT_EQ(vqsim::liveArrays(), before) << "the returned array and the object array are gone";
    EXPECT_TRUE(property->getRawValue(object).isZero()) << "the stored value is not touched";
}

TEST_F(DynamicPropTest, SetFunctionGetsTheObjectAndTheValueAndItsResultIsDiscarded)
{
    COSTypeRepository::addGlobalType(new ArrayType());
    auto property = make("arr");
    FunctionLog log;
    vqArray_tag* handle = vqCreateFunctionHandle(&recordCall, &log, nullptr, nullptr);
    property->setSetFunction(handle);
    vqDestroyArray(handle);
    COSInterfacePtr object = sim::TestTreeNode::make("o");

    vqArray_tag* value = vqCreateDoubleMatrix(1, 1, vqReal);
    *static_cast<double*>(vqGetData(value)) = 8;
    const long before = vqsim::liveArrays();
    property->setValue(object, COSValue(value));
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.inputCount, 2);
    EXPECT_EQ(log.objects, (std::vector<COSInterface*> { object }));
    EXPECT_EQ(log.values, (std::vector<double> { 8 }));
    EXPECT_EQ(vqsim::liveArrays(), before) << "the result and both argument arrays are gone";
    EXPECT_TRUE(property->getRawValue(object).isZero()) << "the set function decides what is stored";
    vqDestroyArray(value);
}

TEST_F(DynamicPropTest, ListenerFlagsAnswerWhileNoFunctionRuns)
{
    auto property = make();
    EXPECT_FALSE(property->isListenerGetAllowed());
    property->setListenerGetAllowed(true);
    property->setListenerSetAllowed(true);
    EXPECT_TRUE(property->isListenerGetAllowed());
    EXPECT_TRUE(property->isListenerSetAllowed());
}

/// A get function that reads its own property while it runs.
struct SelfReader {
    COSGenericDynamicPropI* property = nullptr;
    COSInterface* object = nullptr;
    int calls = 0;
    bool innerReadWasStored = false;
};

void readOwnProperty(void* payload, int, vqArray_tag** outs, int, vqArray_tag**)
{
    auto* reader = static_cast<SelfReader*>(payload);
    ++reader->calls;
    COSValue inner = reader->property->getValue(reader->object);
    reader->innerReadWasStored = inner == reader->property->getRawValue(reader->object);
    reader->property->releaseValue(reader->object, inner);
    vqArray_tag* result = vqCreateDoubleMatrix(1, 1, vqReal);
    *static_cast<double*>(vqGetData(result)) = 5;
    outs[0] = result;
}

TEST_F(DynamicPropTest, InsideItsOwnGetFunctionAReadGivesTheStoredValue)
{
    COSTypeRepository::addGlobalType(new ArrayType());
    auto property = make("arr");
    COSInterfacePtr object = sim::TestTreeNode::make("o");
    SelfReader reader { property.get(), object };
    // A function of the environment, which marks itself executing while it runs, with no
    // dispatcher installed too.
    mdsim::LanguageFunction getFunction(MfunctionFacts {},
        [&](int, vqArray_tag** outs, int, vqArray_tag**) { readOwnProperty(&reader, 1, outs, 1, nullptr); });
    vqArray_tag* handle = mdsim::createFunctionHandle(getFunction);
    property->setGetFunction(handle);
    vqDestroyArray(handle);

    COSValue value = property->getValue(object);
    EXPECT_EQ(reader.calls, 1) << "the inner read does not call the get function again";
    EXPECT_TRUE(reader.innerReadWasStored);
    EXPECT_EQ(numberIn(value), 5);
    property->releaseValue(object, value);
}

} // namespace
