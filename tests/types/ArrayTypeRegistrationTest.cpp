// Registering and removing array types: replaced and removed types stop being current, and
// each name keeps exactly one conversion of arrays, freed with the last type of the name.
#include <gtest/gtest.h>

#include <memory>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/TypedAndDimensionedArrayType.h>
#include <vq/vq.h>

#include "foundation/COSContextI.h"
#include "tests/support/ExpectError.h"
#include "types/ArrayTypeRegistration.h"

namespace tesk {
namespace {

COSTypeConversion* conversionOf(const char* name)
{
    return COSTypeRepository::getConversion(COSNameID("any"), COSNameID(name));
}

TypedAndDimensionedArrayType* registered(const char* name)
{
    auto type = std::make_unique<TypedAndDimensionedArrayType>(name, 1, vqDoubleClass, COSNameID(), nullptr);
    addNewType(type.get(), nullptr, nullptr);
    return type.release();
}

class ArrayTypeRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override { COSContextI::igetThreadContext(); }
};

TEST_F(ArrayTypeRegistrationTest, ARemovedTypeIsNoLongerCurrentAndItsSuccessorTakesTheConversion)
{
    TypedAndDimensionedArrayType* first = registered("test row");
    COSTypeConversion* firstConversion = conversionOf("test row");
    ASSERT_NE(firstConversion, nullptr);
    EXPECT_TRUE(first->isCurrent());

    COSDataTypePtr held("test row");
    removeType(held);
    EXPECT_FALSE(first->isCurrent());
    EXPECT_FALSE(COSDataTypePtr("test row"));
    EXPECT_EQ(conversionOf("test row"), firstConversion) << "a holder of the old type still converts";

    // The successor's conversion replaces the first one, which nothing holds any more and which
    // a leak-checked run would report if it were not freed.
    TypedAndDimensionedArrayType* second = registered("test row");
    COSTypeConversion* secondConversion = conversionOf("test row");
    ASSERT_NE(secondConversion, nullptr);
    EXPECT_TRUE(second->isCurrent());
    held = nullptr; // the first type goes; the name is taken, so the conversion stays
    EXPECT_EQ(conversionOf("test row"), secondConversion);
    vqArray_tag* empty = pointerValue<vqArray_tag*>(secondConversion->to(COSValue()));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(vqGetNumberOfElements(empty), 0u);
    vqDestroyArray(empty);

    removeType(COSDataTypePtr("test row"));
    EXPECT_EQ(conversionOf("test row"), nullptr) << "the last type of the name takes it along";
}

TEST_F(ArrayTypeRegistrationTest, ATakenNameIsRefusedAndTheTypeThereMarkedReplaced)
{
    auto* standard = dynamic_cast<TypedAndDimensionedArrayType*>(
        COSDataTypePtrHelper().getObject(COSDataTypePtr("double vector")));
    ASSERT_NE(standard, nullptr);
    auto duplicate = std::make_unique<TypedAndDimensionedArrayType>(
        "double vector", 1, vqDoubleClass, COSNameID(), nullptr);
    testsupport::expectError<TypeRedefinedMsgException>("DOVRIK:class:TypeRedefined",
        "The type 'double vector' is already defined.",
        [&] { addNewType(duplicate.get(), nullptr, nullptr); });
    EXPECT_FALSE(standard->isCurrent());
    duplicate.reset();
    EXPECT_NE(conversionOf("double vector"), nullptr) << "the registered type keeps a conversion";
}

TEST_F(ArrayTypeRegistrationTest, AConversionSomeoneElseRegisteredIsReplacedButNotFreed)
{
    struct Foreign : COSTypeConversion {
        COSValue to(COSValue value) const override { return value; }
        COSValue from(COSValue value) const override { return value; }
    };
    static Foreign foreign; // static storage: freeing it would crash
    COSTypeRepository::addConversion(COSNameID("any"), COSNameID("test column"), &foreign);
    registered("test column");
    EXPECT_NE(conversionOf("test column"), &foreign);
    removeType(COSDataTypePtr("test column"));
    EXPECT_EQ(conversionOf("test column"), nullptr);
}

} // namespace
} // namespace tesk
