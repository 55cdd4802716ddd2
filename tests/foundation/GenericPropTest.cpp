// Generic property descriptions: their starting attributes, the storage of
// values by storage kind, static and dependent properties, type resolution
// and the get access that may not be immutable.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSArrayDataType.h>
#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSJITInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/TypedAndDimensionedArrayType.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericPropI.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "sim/vqsim.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"
#include "types/ArrayTypeRegistration.h"

namespace {

using testsupport::expectError;

using namespace tesk;

/// Values held by pointer: each stored copy is a fresh cell holding the
/// number, and each release is logged by that number.
class HeldType : public sim::TestDataType {
public:
    HeldType()
        : TestDataType("held", nullptr, kPointerStorage)
    {
    }
    COSValue copyInternal(COSValue value) const override { return COSValue(new std::int64_t(value.asInt())); }
    void destroyInternal(COSValue value) const override
    {
        auto* cell = pointerValue<std::int64_t*>(value);
        if (!cell)
            return;
        ++released[*cell];
        delete cell;
    }
    static std::int64_t numberIn(COSValue value) { return *pointerValue<std::int64_t*>(value); }

    mutable std::map<std::int64_t, int> released;
};

/// Eight stored properties of a real class: its objects have a block of eight slots.
void addEightSlots(COSGenericClass*, COSClass* cls, const COSClient*)
{
    for (const char* name : { "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7" })
        cls->addProperty(
            COSGenericProp::createNewGenericProp(COSString(name), COSNameID("i64"), COSNameID()));
}

/// A real instance of the class of that name, which has eight slots.
COSInterfacePtr instanceOf(const char* className)
{
    if (!COSClassI::igetClass(COSNameID(className), false))
        COSGenericClass::createNewGenericClass(COSString(className), &addEightSlots);
    COSClassI* cls = COSClassI::igetClass(COSNameID(className), false);
    cls->checkClass(true);
    return cls->createInstance();
}

/// The word in a slot of the object's block for class C.
std::uint64_t slotOf(COSInterface* object, int index)
{
    std::uint64_t word = 0;
    std::memcpy(&word, static_cast<const char*>(object->getData(COSNameID("C"))) + 8 * index, sizeof word);
    return word;
}

class GenericPropTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        held_ = new HeldType();
        COSTypeRepository::addGlobalType(held_);
        COSTypeRepository::addGlobalType(new sim::TestDataType("i64", nullptr, kInt64Storage));
        object_ = instanceOf("C");
    }
    void TearDown() override
    {
        mdsim::setLoadModuleHook({});
        RegistryTest::TearDown();
    }

    /// A property of the test class C, in slot `slot` of its block.
    static std::unique_ptr<COSGenericPropI> makeProp(const char* type, int slot = 0)
    {
        auto* property = static_cast<COSGenericPropI*>(
            COSGenericProp::createNewGenericProp(COSString("p"), COSNameID(type), COSNameID()));
        property->setOffset(8 * slot);
        property->setDefiningClass(COSNameID("C"));
        return std::unique_ptr<COSGenericPropI>(property);
    }

    HeldType* held_ = nullptr;
    COSInterfacePtr object_;
};

TEST_F(GenericPropTest, NewPropertyAnswersTheStartingAttributes)
{
    auto property = makeProp("held");
    EXPECT_STREQ(property->getName(), "p");
    EXPECT_EQ(property->getDescription(), nullptr);
    EXPECT_TRUE(property->getFactoryDefault().isZero());
    EXPECT_EQ(property->getMemberGetAccess(), kPublicAccess);
    EXPECT_EQ(property->getMemberSetAccess(), kPublicAccess);
    EXPECT_TRUE(property->isInitAllowed());
    EXPECT_TRUE(property->isDefaultAllowed());
    EXPECT_TRUE(property->isCopyAllowed());
    EXPECT_TRUE(property->isInspectAllowed());
    EXPECT_TRUE(property->isVisible());
    EXPECT_TRUE(property->isDestructible());
    for (bool flag :
        { property->isSealed(), property->isResetAllowed(), property->isAbstract(), property->isTransient(),
            property->isListenerGetAllowed(), property->isListenerSetAllowed(), property->isAbortSet(),
            property->isStatic(), property->isDependent(), property->isGrandfathered() })
        EXPECT_FALSE(flag);
    EXPECT_EQ(property->getGrandfatheredProp(1.5), property.get());
}

TEST_F(GenericPropTest, ValuesLieInTheirSlotByStorageKind)
{
    struct Case {
        const char* type;
        COSStorageType storage;
        COSValue stored;
        COSValue readBack;
    };
    const Case cases[] = {
        { "b", kBoolStorage, COSValue::fromInt(256), COSValue::fromInt(1) },
        { "i8", kInt8Storage, COSValue::fromInt(255), COSValue::fromInt(-1) },
        { "i16", kInt16Storage, COSValue::fromInt(0x18000), COSValue::fromInt(-32768) },
        { "i32", kInt32Storage, COSValue::fromWord(0x1'8000'0000), COSValue::fromInt(INT32_MIN) },
        { "i64", kInt64Storage, COSValue::fromInt(-5), COSValue::fromInt(-5) },
        { "f32", kFloatStorage, COSValue::fromDouble(0.1), COSValue::fromDouble(static_cast<float>(0.1)) },
        { "f64", kDoubleStorage, COSValue::fromDouble(0.1), COSValue::fromDouble(0.1) },
    };
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (std::string(c.type) != "i64")
            COSTypeRepository::addGlobalType(new sim::TestDataType(c.type, nullptr, c.storage));
        auto property = makeProp(c.type, slot);
        EXPECT_EQ(property->getRawValue(object_), COSValue()) << "an unwritten slot reads 0";
        property->setRawValue(object_, c.stored);
        EXPECT_EQ(property->getRawValue(object_).word(), c.readBack.word());
        EXPECT_EQ(property->getValue(object_).word(), c.readBack.word());
        ++slot;
    }
}

TEST_F(GenericPropTest, StoringAHeldValueReleasesThePreviousOneOnce)
{
    auto property = makeProp("held", 1);
    property->setRawValue(object_, COSValue::fromInt(1));
    property->setRawValue(object_, COSValue::fromInt(2));
    EXPECT_EQ(held_->released, (std::map<std::int64_t, int> { { 1, 1 } }));
    EXPECT_EQ(HeldType::numberIn(property->getRawValue(object_)), 2);
    EXPECT_EQ(property->getRawValue(object_), property->getRawValue(object_))
        << "the stored pointer, no copy";

    property->destroyValue(object_);
    EXPECT_EQ(slotOf(object_, 1), 0u);
    property->destroyValue(object_);
    EXPECT_EQ(held_->released, (std::map<std::int64_t, int> { { 1, 1 }, { 2, 1 } }));
}

TEST_F(GenericPropTest, AnObjectWithoutABlockForTheDefiningClassStoresNothingAndReadsZero)
{
    auto property = makeProp("held");
    COSInterfacePtr stranger = instanceOf("Other");
    property->setRawValue(stranger, COSValue::fromInt(3));
    EXPECT_TRUE(property->getRawValue(stranger).isZero());
    property->destroyValue(stranger);
    // The copy made for the store was never kept.
    EXPECT_EQ(held_->released.count(3), 0u);
}

TEST_F(GenericPropTest, DependentPropertyStoresNothing)
{
    auto property = makeProp("held");
    property->setDependent(true);
    property->setRawValue(object_, COSValue::fromInt(4));
    EXPECT_EQ(slotOf(object_, 0), 0u);
    EXPECT_TRUE(property->getRawValue(object_).isZero());
    property->destroyValue(object_);
    EXPECT_FALSE(property->getInterfaces(nullptr, object_).hasMoreElements());
    EXPECT_FALSE(property->getDVArrays(nullptr, object_).hasMoreElements());
    EXPECT_FALSE(property->isCopyAllowed());
    EXPECT_FALSE(property->canContainInterfaces());
    EXPECT_TRUE(held_->released.empty());
}

TEST_F(GenericPropTest, StaticValueIsSharedByAllObjectsAndOutlivesTheirRelease)
{
    auto property = makeProp("held");
    property->setStatic(true);
    COSInterfacePtr other = instanceOf("C");
    property->setRawValue(object_, COSValue::fromInt(5));
    EXPECT_EQ(HeldType::numberIn(property->getRawValue(other)), 5);
    EXPECT_EQ(slotOf(object_, 0), 0u) << "a static value lies in the description";
    property->destroyValue(object_);
    EXPECT_TRUE(held_->released.empty());
    EXPECT_FALSE(property->isCopyAllowed());
    property->setRawValue(other, COSValue::fromInt(6));
    EXPECT_EQ(held_->released, (std::map<std::int64_t, int> { { 5, 1 } }));
    property.reset();
    EXPECT_EQ(held_->released[6], 1) << "the description releases its static value";
}

/// An array type that counts the copies made for storage through its virtual copyInternal.
class CountingArrayType : public COSArrayDataType {
public:
    CountingArrayType()
        : COSArrayDataType("counting any", false, 0, COSNameID(), nullptr, nullptr, nullptr)
    {
    }
    COSValue copyInternal(COSValue value) const override
    {
        ++copyInternalCalls;
        return COSArrayDataType::copyInternal(value);
    }
    mutable int copyInternalCalls = 0;
};

TEST_F(GenericPropTest, ArrayValuesAreStoredAsTheCopiesForCycleDetectingClasses)
{
    auto* type = new CountingArrayType;
    COSTypeRepository::addGlobalType(type);
    auto slotted = makeProp("counting any", 1);
    auto shared = makeProp("counting any");
    shared->setStatic(true);
    vqArray_tag* value = vqsim::dbl(3);
    slotted->setRawValue(object_, COSValue(value));
    shared->setRawValue(object_, COSValue(value));
    for (COSGenericPropI* property : { slotted.get(), shared.get() }) {
        const auto* stored = pointerValue<const vqArray_tag*>(property->getRawValue(object_));
        ASSERT_NE(stored, nullptr);
        EXPECT_NE(stored, value) << "a copy of its own";
        EXPECT_EQ(vqGetScalar(stored), 3.0);
    }
    EXPECT_EQ(type->copyInternalCalls, 0);
    slotted->destroyValue(object_);
}

TEST_F(GenericPropTest, AnArrayTypeRemovedSinceIsLookedUpAgain)
{
    auto makeType = [] {
        auto type = std::make_unique<TypedAndDimensionedArrayType>("test stale", 1, 6, COSNameID(), nullptr);
        addNewType(type.get(), nullptr, nullptr);
        return type.release();
    };
    TypedAndDimensionedArrayType* first = makeType();
    auto property = makeProp("test stale");
    EXPECT_EQ(property->getResolvedTypeOrNull(), first);

    removeType(COSDataTypePtr("test stale"));
    EXPECT_EQ(property->getResolvedTypeOrNull(), first) << "with nothing registered the old type serves";
    TypedAndDimensionedArrayType* second = makeType();
    EXPECT_EQ(property->getResolvedTypeOrNull(), second);
    EXPECT_EQ(property->getResolvedTypeOrNull(), second);
}

TEST_F(GenericPropTest, FactoryDefaultIsTheTypesCopyAndIsReleasedWithTheDescription)
{
    auto property = makeProp("held");
    property->setFactoryDefault(COSValue::fromInt(7));
    EXPECT_EQ(HeldType::numberIn(property->getFactoryDefault()), 7);
    property->setFactoryDefault(COSValue::fromInt(8));
    EXPECT_EQ(held_->released[7], 1);
    property.reset();
    EXPECT_EQ(held_->released[8], 1);
}

TEST_F(GenericPropTest, TypeTextsThatDoNotResolveRaiseTheirErrors)
{
    auto unknown = makeProp("Unknown x");
    expectError<InvalidTypeMsgException>(InvalidTypeMsgException::Key().getName(),
        "'Unknown x' is not a valid type.", [&] { unknown->getDataType(); });
    EXPECT_THROW(unknown->setRawValue(object_, COSValue()), InvalidTypeMsgException);

    auto empty = makeProp("");
    expectError<vq::ArrayException>(component_DOVRIK::catalog_class::key_MissingType().getName(),
        "Missing data type for property ''.", [&] { empty->getDataType(); });
}

TEST_F(GenericPropTest, TypeOfAClassNotYetLoadedResolvesOnceTheClassIsDefined)
{
    int defined = 0;
    mdsim::setLoadModuleHook([&](const char* name) {
        if (std::string(name) != "NotLoaded" || defined++)
            return;
        // Entering the class registers its types.
        COSGenericClass::createNewGenericClass(COSString("NotLoaded"), nullptr);
    });
    mdsim::DispatcherScope dispatcher;
    auto property = makeProp("NotLoaded scalar");
    COSDataTypePtr type = property->getDataType();
    ASSERT_NE(COSDataTypePtrHelper().getObject(type), nullptr);
    EXPECT_STREQ(COSDataTypePtrHelper().getObject(type)->getName(), "NotLoaded scalar");
    EXPECT_EQ(defined, 1);
}

// The cached type goes with its meta object: the next access finds the type registered under
// the name since, and never reaches the type that was freed.
TEST_F(GenericPropTest, TypeWhoseMetaObjectGoesIsResolvedAnew)
{
    COSTypeRepository::addGlobalType(new sim::TestDataType("gone", nullptr, kInt64Storage));
    auto property = makeProp("gone");
    property->setValue(object_, COSValue::fromInt(5));
    const COSDataTypePtr first = property->getDataType();
    COSTypeRepository::removeGlobalType(COSNameID("gone"));
    auto* replacement = new sim::TestDataType("gone", nullptr, kInt32Storage);
    COSTypeRepository::addGlobalType(replacement);
    // Still held by the property, so nothing but an explicit destruction takes it.
    COSInterfaceI::from(first)->destroyUnconditional();
    EXPECT_EQ(property->getResolvedTypeOrNull(), replacement);
    property->setValue(object_, COSValue::fromInt(7));
    EXPECT_EQ(property->getValue(object_).asInt(), 7);
    EXPECT_EQ(COSDataTypePtrHelper().getObject(property->getDataType()), replacement);
}

TEST_F(GenericPropTest, ImmutableGetAccessIsRefusedAndChangesNothing)
{
    auto property = makeProp("held");
    ExtendedMemberAccess listed(kListedClassesAccess);
    listed.grantedClasses.insert(COSNameID("Friend"));
    property->setExtendedGetAccess(listed);

    ExtendedMemberAccess immutable(kImmutableAccess);
    immutable.grantedClasses.insert(COSNameID("Other"));
    EXPECT_THROW(property->setExtendedGetAccess(immutable), GetAccessSetToImmutableMsgException);
    EXPECT_THROW(property->setMemberGetAccess(kImmutableAccess), GetAccessSetToImmutableMsgException);
    EXPECT_EQ(property->getExtendedGetAccess(), listed);

    property->setMemberSetAccess(kImmutableAccess);
    EXPECT_EQ(property->getMemberSetAccess(), kImmutableAccess) << "a set access may be immutable";
}

TEST_F(GenericPropTest, StaticPropertyPointerIsNullWithoutALoadedClass)
{
    EXPECT_EQ(COSJITInterface::getStaticPropertyPointer(COSNameID("NoSuchClass"), COSNameID("p")), nullptr);
}

} // namespace
