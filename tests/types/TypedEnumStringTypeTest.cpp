// Typed enumerated-string types: names to values and back, the conversions from arrays and
// strings, registration in the repository or a package, and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/TypedEnumStringType.h>
#include <vq/vq.h>

#include "sim/TestDataType.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"
#include "tests/types/TypesTestSupport.h"

namespace tesk {
namespace {

using testsupport::expectError;

const char* const kInvalidEnumValue = "DOVRIK:class:InvalidEnumValue";

// The representation comes first and the type second; the table does not try the swapped pair.
// "any" names the array form and "string" the text form, and null means that no conversion is
// registered.
COSTypeConversion* conversionOf(const char* representation, const char* type)
{
    return COSTypeRepository::getConversion(COSNameID(representation), COSNameID(type));
}

// Uses EXPECT because the ASSERT macros return without a value and cannot be used in a function
// that returns one. A null result is therefore recorded as a failure but still reaches the caller.
EnumerationType* namesOf(const COSDataTypePtr& type)
{
    EnumerationType* names = EnumerationType::get(type);
    EXPECT_NE(names, nullptr);
    return names;
}

// Keeps the two shared start-up types and a plain integer element type at hand, for tests that
// build their own enumerations from it.
class TypedEnumStringTypeTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        memberAccess = typestest::memberAccessType();
        connectivity = typestest::connectivityType();
        uint32 = COSDataTypePtr("uint32 scalar");
        ASSERT_TRUE(memberAccess);
        ASSERT_TRUE(connectivity);
        // After the two shared types, which the tests after this one find made.
        RegistryTest::SetUp();
    }

    /// The element value the ("any", type) conversion reads from the array.
    static COSValue fromArray(const char* type, const vqArray_tag* array)
    {
        // A null array is passed on as a null value, so this also serves the null-input case.
        return conversionOf("any", type)->from(COSValue(array));
    }

    // Declared before the type pointers and therefore destroyed after them.
    vq::TemporaryScope temporaries;
    COSDataTypePtr uint32;
    COSDataTypePtr memberAccess;
    COSDataTypePtr connectivity;
};

// Sends each name through both conversions, from an array and from plain text, and expects the
// same value or the same error from each.
TEST_F(TypedEnumStringTypeTest, NamesConvertExactlyToTheirValues)
{
    struct Case {
        const char* name;
        std::uint64_t value;
    };
    // The values have a gap: 4 is left out here because it has no name, which the next test relies
    // on.
    for (const Case& c :
        { Case { "public", 0 }, Case { "private", 2 }, Case { "immutable", 3 }, Case { "none", 5 } }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromArray("MemberAccess", vqCreateString(c.name)).word(), c.value);
        EXPECT_EQ(conversionOf("string", "MemberAccess")->from(COSValue(c.name)).word(), c.value);
    }

    // Case counts, and no prefix stands for a name.
    for (const char* name : { "Private", "priv", "private ", "" }) {
        // The four names fail for different reasons: different case, a prefix, a trailing blank
        // and no text at all. None of them is trimmed or completed to a valid name.
        SCOPED_TRACE(name);
        const std::string message = std::string("'") + name + "' is not a valid value.";
        expectError<InvalidEnumValueMsgException>(
            kInvalidEnumValue, message, [&] { fromArray("MemberAccess", vqCreateString(name)); });
        expectError<InvalidEnumValueMsgException>(kInvalidEnumValue, message,
            [&] { conversionOf("string", "MemberAccess")->from(COSValue(name)); });
    }
    // The array route shows a null array as '' inside the quotes of the message, giving four
    // quotes in a row. The string route below shows null as empty text, giving two.
    expectError<InvalidEnumValueMsgException>(
        kInvalidEnumValue, "'''' is not a valid value.", [&] { fromArray("MemberAccess", nullptr); });
    expectError<InvalidEnumValueMsgException>(kInvalidEnumValue, "'' is not a valid value.",
        [&] { conversionOf("string", "MemberAccess")->from(COSValue()); });
    // An array that holds no text is refused for its class, with another exception than the one
    // for an unknown name.
    expectError<RequireStringMsgException>("DOVRIK:class:RequireString", "Value must be a string.",
        [&] { fromArray("MemberAccess", vqCreateDoubleMatrix(1, 1, vqReal)); });
}

// Goes the other way, from value to name, with 4 as the value that has no name. The array form
// answers it with an empty char array, the string form with null.
TEST_F(TypedEnumStringTypeTest, ValuesGiveTheirNamesAndAValueWithoutOneGivesNone)
{
    EnumerationType* names = namesOf(memberAccess);
    EXPECT_STREQ(names->getEnumString(COSValue::fromWord(2)), "private");
    EXPECT_EQ(names->getEnumString(COSValue::fromWord(4)), nullptr) << "4 is the class-list form, no level";

    auto* toArray
        = pointerValue<vqArray_tag*>(conversionOf("any", "MemberAccess")->to(COSValue::fromWord(1)));
    EXPECT_EQ(vqArrayToStdString(toArray), "protected");
    // Regression: a value without a name became a char array made from a null text.
    auto* unnamed
        = pointerValue<vqArray_tag*>(conversionOf("any", "MemberAccess")->to(COSValue::fromWord(4)));
    // The pointer is dereferenced on the next line, so a null result must end the test here.
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->classID(), vqCharClass);
    EXPECT_TRUE(vqIsEmpty(unnamed));

    // The string form hands out the type's own text.
    COSTypeConversion* toString = conversionOf("string", "MemberAccess");
    // Compares addresses, not characters: a converted copy with equal text would fail. The caller
    // gets a pointer into the type and must not free it.
    EXPECT_EQ(pointerValue<const char*>(toString->to(COSValue::fromWord(3))),
        names->getEnumString(COSValue::fromWord(3)));
    EXPECT_EQ(pointerValue<const char*>(toString->to(COSValue::fromWord(4))), nullptr);
}

// Shows why a name has to be checked separately: an unknown name gives 0, which is also one of
// this type's real values, so the result of getEnumValue alone cannot tell the two apart.
TEST_F(TypedEnumStringTypeTest, AnUnknownNameLooksUpAsZeroButIsNotValid)
{
    EnumerationType* names = namesOf(connectivity);
    EXPECT_EQ(names->getEnumValue("bogus").word(), 0u);
    EXPECT_FALSE(names->isValidEnumName("bogus"));
    EXPECT_TRUE(names->isValidEnumName("none"));
    // A null name is answered with false and does not fail.
    EXPECT_FALSE(names->isValidEnumName(nullptr));
    EXPECT_EQ(names->getEnumLength(), 4);
    EXPECT_FALSE(names->isEnumNameAmbiguous("list"));
    EXPECT_EQ(names->getEnumVisibility("list"), 0);
    EXPECT_EQ(names->getEnumGrandfatheredMessage("list"), nullptr);

    COSDataType* type = COSDataTypePtrHelper().getObject(connectivity);
    EXPECT_TRUE(type->isPossibleValuesFinite());
    std::vector<std::uint64_t> values;
    // The possible values come one at a time in the order 0, 1, 2, 3, and the comparison below
    // checks that order too.
    for (Enumeration<COSValue> all = type->getPossibleValues(); all.hasMoreElements();)
        values.push_back(all.nextElement().word());
    EXPECT_EQ(values, (std::vector<std::uint64_t> { 0, 1, 2, 3 }));
    EXPECT_STREQ(type->getName(), "connectivity");
    EXPECT_EQ(type->getDescription(), nullptr);
    EXPECT_STREQ(type->getCategoryName(), "Fundamental");
    EXPECT_EQ(type->getQafFormat(), 2) << "saved as the name";
    // The rest is the element type's.
    EXPECT_STREQ(type->getDeclarationName(), "uint32_t");
    // Storage and size are passed on from the uint32 element type, so the enumeration takes the
    // same 32 bits as its element.
    EXPECT_EQ(type->getStorageType(), kInt32Storage);
    EXPECT_EQ(type->getSizeInBits(), 32);
}

// Entries are kept as a list of value and name pairs. Adding (1, "x"), (2, "x") and (7, null)
// gives three entries; looking up "x" gives 2, the later one, while the value 1 still finds its
// own name "x".
TEST_F(TypedEnumStringTypeTest, ANameAddedTwiceKeepsBothEntriesAndLooksUpToTheLast)
{
    TypedEnumStringType* type = TypedEnumStringType::createInstance(uint32, "Twice", "twice over");
    type->addElement(COSValue::fromWord(1), "x");
    type->addElement(COSValue::fromWord(2), "x");
    type->addElement(COSValue::fromWord(7), nullptr);
    EXPECT_EQ(type->getEnumLength(), 3);
    EXPECT_EQ(type->getEnumValue("x").word(), 2u);
    EXPECT_STREQ(type->getEnumString(COSValue::fromWord(1)), "x");
    EXPECT_STREQ(type->getDescription(), "twice over");
    // A null name is kept as none, and is found as "".
    EXPECT_EQ(type->getEnumString(COSValue::fromWord(7)), nullptr);
    EXPECT_TRUE(type->isValidEnumName(""));
    EXPECT_EQ(type->getEnumValue("").word(), 7u);
    // Removes the type with its entries, so the raw pointer must not be used after this.
    TypedEnumStringType::destroyInstance(COSNameID("Twice"));
}

TEST_F(TypedEnumStringTypeTest, ADottedNamePutsTheTypeInItsPackage)
{
    // The package must be there before the type is created, otherwise createInstance refuses the
    // dotted name.
    COSPackage::addPackage(new typestest::NamedPackageInfo("pkg"));
    TypedEnumStringType* type = TypedEnumStringType::createInstance(uint32, "pkg.E", nullptr);
    type->addElement(COSValue::fromWord(9), "nine");
    // The type itself keeps only the last part of the name. The full "pkg.E" is the ID under which
    // it is looked up.
    EXPECT_STREQ(type->getName(), "E");
    const COSDataTypePtr found("pkg.E");
    EXPECT_EQ(COSDataTypePtrHelper().getObject(found), type);
    EXPECT_EQ(found.getID(), COSNameID("pkg.E"));
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID("E"))) << "not a global type";
    ASSERT_NE(conversionOf("any", "pkg.E"), nullptr);
    ASSERT_NE(conversionOf("string", "pkg.E"), nullptr);
    // Conversions are filed under the full name only, so a global type called "E" would not
    // collide with them.
    EXPECT_EQ(conversionOf("any", "E"), nullptr);
    EXPECT_EQ(fromArray("pkg.E", vqCreateString("nine")).word(), 9u);

    // Removal takes the same full name as creation, and has to clear the package's type as well as
    // both conversions.
    TypedEnumStringType::destroyInstance(COSNameID("pkg.E"));
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID("pkg.E")));
    EXPECT_EQ(conversionOf("any", "pkg.E"), nullptr);
    EXPECT_EQ(conversionOf("string", "pkg.E"), nullptr);
}

// With no package to hold the type, creation raises an error and does not fall back to a global
// type named "E". Neither the type nor either conversion may remain.
TEST_F(TypedEnumStringTypeTest, AMissingPackageIsRefusedAndNothingIsRegistered)
{
    expectError<vq::ArrayException>("DOVRIK:class:UndefinedPackageForEnumType",
        "The package 'pkg' of the enumeration type 'pkg.E' is not defined.",
        [&] { TypedEnumStringType::createInstance(uint32, "pkg.E", nullptr); });
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID("pkg.E")));
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID("E")));
    EXPECT_EQ(conversionOf("any", "pkg.E"), nullptr);
    EXPECT_EQ(conversionOf("string", "pkg.E"), nullptr);

    // Removal also reports the missing package as an error, with its own identifier, instead of
    // silently doing nothing.
    expectError<vq::ArrayException>("DOVRIK:class:UndefinedPackageRemovingEnumType",
        "Cannot remove the enumeration type 'pkg.E': the package 'pkg' is not defined.",
        [&] { TypedEnumStringType::destroyInstance(COSNameID("pkg.E")); });
}

TEST_F(TypedEnumStringTypeTest, RemovalDestroysTheValuesAndLeavesOtherTypesAlone)
{
    bool deleted = false;
    // The fake element type counts the values destroyed through it, and its flag tells whether the
    // type itself was deleted.
    auto* element = new sim::TestDataType("counted element", &deleted);
    COSTypeRepository::addGlobalType(element);
    TypedEnumStringType* type
        = TypedEnumStringType::createInstance(COSDataTypePtr("counted element"), "Counted", nullptr);
    type->addElement(COSValue::fromWord(1), "one");
    type->addElement(COSValue::fromWord(2), "two");
    TypedEnumStringType::destroyInstance(COSNameID("Counted"));
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID("Counted")));
    EXPECT_EQ(conversionOf("any", "Counted"), nullptr);
    // Two elements were added, so two destroys are expected. The element type is only borrowed by
    // the enumeration and stays registered, as the next check shows.
    EXPECT_EQ(element->destroys, 2) << "each element value goes through the element type";
    EXPECT_FALSE(deleted);

    // A type of another kind, and the conversions its owner registered, stay.
    class Kept : public COSTypeConversion {
        COSValue to(COSValue value) const override { return value; }
        COSValue from(COSValue value) const override { return value; }
    } kept;
    COSTypeRepository::addConversion(COSNameID("any"), COSNameID("counted element"), &kept);
    // The name belongs to a type that is not a typed enumeration, so the call must leave both the
    // type and its conversion in place.
    TypedEnumStringType::destroyInstance(COSNameID("counted element"));
    EXPECT_TRUE(COSTypeRepository::getType(COSNameID("counted element")));
    EXPECT_EQ(conversionOf("any", "counted element"), &kept);
    // The repository keeps a plain pointer and does not own the conversion. It must be removed
    // before the local object goes out of scope, or the table would hold a dangling pointer.
    COSTypeRepository::removeConversion(COSNameID("any"), COSNameID("counted element"));
}

TEST_F(TypedEnumStringTypeTest, AnElementTypeIsRequired)
{
    // The message names the enumeration being created, "Untyped", since the null element type has
    // no name to show.
    expectError<InvalidTypeMsgException>("DOVRIK:class:InvalidType", "'Untyped' is not a valid type.",
        [] { TypedEnumStringType::createInstance(nullptr, "Untyped", nullptr); });
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID("Untyped")));
}

TEST_F(TypedEnumStringTypeTest, CreationThatRunsOutOfMemoryLeavesNothingRegistered)
{
    testsupport::sweepAllocationFailures({ "typed enumerated-string creation", [] {},
        [this] {
            // Adding an element belongs to the swept step too, so an allocation can fail after the
            // type has already been registered.
            TypedEnumStringType::createInstance(uint32, "Fragile", nullptr)->addElement(COSValue(), "a");
        },
        [](bool raised) -> std::string {
            // The type and its two conversions must be present together or absent together,
            // whichever allocation failed.
            const bool type = COSTypeRepository::getType(COSNameID("Fragile")) != nullptr;
            const bool any = conversionOf("any", "Fragile") != nullptr;
            const bool string = conversionOf("string", "Fragile") != nullptr;
            if (type != any || any != string)
                return "half registered";
            // Without an exception the type must be there. After one, both outcomes are accepted,
            // because creation may have finished before addElement failed.
            if (!raised && !type)
                return "nothing registered";
            // An empty text tells the sweep that the state is consistent.
            return {};
        } });
}

} // namespace
} // namespace tesk
