// Recorded attribute values set on a meta object: the pairs in order, the conversion and check
// of each value, and the errors that name the attribute.
#include <gtest/gtest.h>

#include <string>

#include <tesk/COSClass.h>
#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/AttribValuePairs.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

/// Values are whole numbers; 13 is refused by the type's own check.
class ProbeType : public sim::TestDataType {
public:
    ProbeType()
        : TestDataType("probe")
    {
    }
    bool isValueValid(COSValue value, COSMsgException& reason) const override
    {
        if (value.asInt() != 13)
            return true;
        reason = makeError<RequireScalarMsgException>();
        return false;
    }
};

/// Reads a text of digits; "abstract" stands for an abstract-property conflict.
class ProbeConversion : public COSTypeConversion {
public:
    COSValue to(COSValue value) const override { return value; }
    COSValue from(COSValue value) const override
    {
        const std::string text = vqArrayToStdString(pointerValue<const vqArray_tag*>(value));
        if (text == "abstract")
            throwError<InitialValueAbstractPropMsgException>("Level", "Target");
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            throwError<RequireStringMsgException>();
        return COSValue::fromInt(std::stoll(text));
    }
};

void addProbeProperties(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addProperty(
        COSGenericProp::createNewGenericProp(COSString("Level"), COSNameID("probe"), COSNameID()));
    cls->addProperty(
        COSGenericProp::createNewGenericProp(COSString("Other"), COSNameID("probe"), COSNameID()));
    cls->addProperty(COSGenericProp::createNewGenericProp(COSString("Raw"), COSNameID("raw"), COSNameID()));
}

class AttributeApplyTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        type = new ProbeType();
        COSTypeRepository::addGlobalType(type);
        COSTypeRepository::addGlobalType(new sim::TestDataType("raw"));
        COSTypeRepository::addConversion(COSNameID("any"), COSNameID("probe"), &conversion);
        COSGenericClass::createNewGenericClass(COSString("Target"), &addProbeProperties);
        target = COSClassI::igetClass(COSNameID("Target"), false);
        ASSERT_NE(target, nullptr);
        object = target->createInstance();
        ASSERT_TRUE(object);
    }
    void TearDown() override
    {
        object = nullptr;
        COSTypeRepository::removeConversion(COSNameID("any"), COSNameID("probe"));
        RegistryTest::TearDown();
    }

    void add(const char* name, const char* text)
    {
        vq::TemporaryScope temporaries;
        list.addPair(name, vqCreateString(text));
    }
    std::int64_t value(const char* name)
    {
        COSInterfaceI* instance = COSInterfaceI::from(object);
        return instance->igetDirect(COSGetSystemClient(), target->getProperty(COSNameID(name))).asInt();
    }

    ProbeConversion conversion;
    ProbeType* type = nullptr;
    COSClassI* target = nullptr;
    COSInterfacePtr object;
    AVPairList list;
};

TEST_F(AttributeApplyTest, PairsAreSetInOrderSoALaterPairOfOneNameWins)
{
    add("Level", "4");
    add("Other", "5");
    add("Level", "6");
    list.applyAttributes(object, "Target");
    EXPECT_EQ(value("Level"), 6);
    EXPECT_EQ(value("Other"), 5);
}

TEST_F(AttributeApplyTest, AnAttributeWhoseTypeHasNoConversionIsSkipped)
{
    add("Raw", "1");
    add("Level", "2");
    list.applyAttributes(object, "Target");
    EXPECT_EQ(value("Raw"), 0);
    EXPECT_EQ(value("Level"), 2);
}

enum class Raised { UnknownAttribute, BadValue, AbstractConflict };

struct FailingPair {
    const char* name;
    const char* text;
    Raised raised;
    const char* id;
    const char* message;
};

class AttributeApplyFailure : public AttributeApplyTest, public testing::WithParamInterface<FailingPair> { };

TEST_P(AttributeApplyFailure, StopsAtTheFirstBadPairAndNamesIt)
{
    const FailingPair& bad = GetParam();
    add("Level", "3");
    add(bad.name, bad.text);
    add("Other", "9");
    const int destroysBefore = type->destroys;
    auto apply = [&] { list.applyAttributes(object, "Target"); };
    switch (bad.raised) {
    case Raised::UnknownAttribute:
        expectError<BadAttributeMsgException>(bad.id, bad.message, apply);
        break;
    case Raised::BadValue:
        expectError<BadAttributeValueMsgException>(bad.id, bad.message, apply);
        break;
    case Raised::AbstractConflict:
        expectError<InitialValueAbstractPropMsgException>(bad.id, bad.message, apply);
        break;
    }
    EXPECT_EQ(value("Level"), 3);
    EXPECT_EQ(value("Other"), 0);
    // The refused value is given back, as the applied one was.
    if (std::string(bad.text) == "13") {
        EXPECT_EQ(type->destroys - destroysBefore, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, AttributeApplyFailure,
    testing::Values(FailingPair { "Nope", "1", Raised::UnknownAttribute, "DOVRIK:class:UnrecognizedAttribute",
                        "Invalid attribute 'Nope'." },
        FailingPair { nullptr, "1", Raised::UnknownAttribute, "DOVRIK:class:UnrecognizedAttribute",
            "Invalid attribute ''." },
        FailingPair { "Level", "13", Raised::BadValue, "DOVRIK:class:BadAttributeValue",
            "Invalid value for attribute 'Level' of 'Target':\nValue must be a scalar." },
        FailingPair { "Level", "x", Raised::BadValue, "DOVRIK:class:BadAttributeValue",
            "Invalid value for attribute 'Level' of 'Target':\nValue must be a string." },
        FailingPair { "Level", "abstract", Raised::AbstractConflict,
            "DOVRIK:class:AbstractPropertyInitialValue",
            "The abstract property 'Level' of class 'Target' cannot have an initial value." }));

TEST_F(AttributeApplyTest, ClassAttributesReachTheClassThroughItsMetaObject)
{
    // Attributes are set while the class is defined, before its first build.
    COSGenericClass::createNewGenericClass(COSString("Fresh"), nullptr);
    const COSInterfacePtr metaObject = COSClass::getClassInterface(COSNameID("Fresh"));
    vq::TemporaryScope temporaries;
    list.addPair("Hidden", vqCreateLogicalScalar(true));
    list.addPair("Sealed", vqCreateLogicalScalar(true));
    list.addPair("Sealed", vqCreateLogicalScalar(false));
    list.applyAttributes(metaObject, "Fresh");
    COSClassI* fresh = cosiToClass(metaObject);
    EXPECT_TRUE(fresh->isHidden());
    EXPECT_FALSE(fresh->isSealed());

    // The meta-class's own checks refuse a value, and a built class takes no attributes.
    AVPairList bad;
    bad.addPair("Sealed", vqCreateString("yes"));
    expectError<BadAttributeValueMsgException>("DOVRIK:class:BadAttributeValue",
        "Invalid value for attribute 'Sealed' of 'Fresh':\nValue must be logical.",
        [&] { bad.applyAttributes(metaObject, "Fresh"); });
    // An expression that gave no value.
    AVPairList none;
    none.addPair("Sealed", nullptr);
    expectError<BadAttributeValueMsgException>("DOVRIK:class:BadAttributeValue",
        "Invalid value for attribute 'Sealed' of 'Fresh':\nValue must be a scalar.",
        [&] { none.applyAttributes(metaObject, "Fresh"); });
    expectError<BadAttributeValueMsgException>("DOVRIK:class:BadAttributeValue",
        "Invalid value for attribute 'Hidden' of 'Target':\nSetting the 'Hidden' property of the "
        "'meta.class' "
        "class is not allowed.",
        [&] { list.applyAttributes(COSClass::getClassInterface(COSNameID("Target")), "Target"); });

    // Nothing to set on: no error.
    bad.applyAttributes(COSInterfacePtr(), "Fresh");
    AVPairList().applyAttributes(metaObject, "Target");
}

} // namespace
} // namespace tesk
