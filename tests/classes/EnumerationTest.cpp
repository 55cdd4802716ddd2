// Enumeration members: the value lookups by kind (numbers as complex keys,
// logical bytes), the choice of lookup, and a class's member table with its
// duplicate check, longest name and rebuild.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSGenericEnum.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/EnumLookup.h"
#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/support/EnumerationClass.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"
#include "tests/support/NamePrinter.h"

namespace {

using testsupport::expectError;

using namespace tesk;

/// A 1-by-n numeric array of the class with the given real (and, when
/// given, imaginary) parts.
template <typename T>
vqArray_tag* numbers(vqClassID classID, std::vector<T> real, std::vector<T> imaginary = {})
{
    vqArray_tag* array
        = vqCreateNumericMatrix_730(1, real.size(), classID, imaginary.empty() ? vqReal : vqComplex);
    auto* re = static_cast<T*>(vqGetData(array));
    auto* im = static_cast<T*>(vqGetImagData(array));
    for (std::size_t i = 0; i < real.size(); ++i) {
        re[i] = real[i];
        if (im)
            im[i] = imaginary[i];
    }
    return array;
}

vqArray_tag* logicals(std::vector<bool> values)
{
    std::size_t const dims[] = { 1, values.size() };
    vqArray_tag* array = vqCreateLogicalArray(2, dims);
    for (std::size_t i = 0; i < values.size(); ++i)
        vqGetLogicals(array)[i] = values[i];
    return array;
}

class EnumerationTest : public testsupport::RegistryTest { };

TEST_F(EnumerationTest, NumericValuesFindTheirMemberByRealAndImaginaryPart)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Member {
        const char* name;
        vqArray_tag* value;
    };
    struct Probe {
        vqArray_tag* value;
        std::uint64_t index;
        COSNameID expected;
    };
    struct Case {
        const char* label;
        int builtinClass;
        std::vector<Member> members;
        std::vector<Probe> probes;
    };
    vqArray_tag* const twoOne = numbers<unsigned char>(vqUint8Class, { 2, 1 });
    const std::vector<Case> cases = {
        { "uint8", vqUint8Class,
            { { "A", numbers<unsigned char>(vqUint8Class, { 1 }) },
                { "B", numbers<unsigned char>(vqUint8Class, { 2 }) } },
            { { twoOne, 0, "B" }, { twoOne, 1, "A" },
                { numbers<unsigned char>(vqUint8Class, { 3 }), 0, {} } } },
        { "double with complex members", vqDoubleClass,
            { { "A", numbers<double>(vqDoubleClass, { 1 }) },
                { "B", numbers<double>(vqDoubleClass, { 1 }, { 2 }) } },
            { { numbers<double>(vqDoubleClass, { 1 }), 0, "A" },
                { numbers<double>(vqDoubleClass, { 1 }, { 2 }), 0, "B" },
                { numbers<double>(vqDoubleClass, { 1 }, { 0 }), 0, "A" } } },
        { "equal values keep the first member", vqInt32Class,
            { { "A", numbers<int>(vqInt32Class, { 5 }) }, { "B", numbers<int>(vqInt32Class, { 5 }) } },
            { { numbers<int>(vqInt32Class, { 5 }), 0, "A" } } },
        { "negative integers", vqInt8Class,
            { { "Low", numbers<signed char>(vqInt8Class, { -128 }) },
                { "High", numbers<signed char>(vqInt8Class, { 127 }) } },
            { { numbers<signed char>(vqInt8Class, { 127, -128 }), 1, "Low" } } },
        { "NaN is never found", vqDoubleClass, { { "Missing", numbers<double>(vqDoubleClass, { nan }) } },
            { { numbers<double>(vqDoubleClass, { nan }), 0, {} } } },
        { "negative zero finds the zero member", vqDoubleClass,
            { { "Zero", numbers<double>(vqDoubleClass, { 0.0 }) } },
            { { numbers<double>(vqDoubleClass, { -0.0 }), 0, "Zero" },
                { numbers<double>(vqDoubleClass, { 0.0 }, { -0.0 }), 0, "Zero" } } },
        { "single negative zero", vqSingleClass, { { "Zero", numbers<float>(vqSingleClass, { 0.0f }) } },
            { { numbers<float>(vqSingleClass, { -0.0f }), 0, "Zero" } } },
        { "uint64 beyond 2^63", vqUint64Class,
            { { "Big", numbers<unsigned long long>(vqUint64Class, { 1ull << 63 }) } },
            { { numbers<unsigned long long>(vqUint64Class, { 1ull << 63 }), 0, "Big" },
                { numbers<unsigned long long>(vqUint64Class, { 1 }), 0, {} } } },
        { "logical", vqLogicalClass, { { "No", logicals({ false }) }, { "Yes", logicals({ true }) } },
            { { logicals({ true }), 0, "Yes" }, { logicals({ true, false }), 1, "No" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<EnumLookup> lookup = makeEnumLookup(c.builtinClass);
        for (const Member& member : c.members)
            lookup->addValue(member.value, COSNameID(member.name));
        for (const Probe& probe : c.probes)
            EXPECT_EQ(lookup->lookupByValue(probe.value, probe.index), probe.expected);
    }
}

// The library's errors, not bare standard ones: a caller of the class system catches those.
TEST_F(EnumerationTest, LookupRefusesIndicesBeyondTheValueAndValuesOfAnotherClass)
{
    std::unique_ptr<EnumLookup> bytes = makeEnumLookup(vqUint8Class);
    bytes->addValue(numbers<unsigned char>(vqUint8Class, { 1 }), COSNameID("A"));
    bytes->addValue(numbers<unsigned char>(vqUint8Class, {}), COSNameID("NoValue")); // keys nothing
    std::unique_ptr<EnumLookup> logical = makeEnumLookup(vqLogicalClass);
    std::unique_ptr<EnumLookup> generic = makeEnumLookup(0);

    struct Beyond {
        EnumLookup* lookup;
        const vqArray_tag* value;
        std::uint64_t index;
        const char* message;
    };
    const Beyond beyond[] = {
        { bytes.get(), numbers<unsigned char>(vqUint8Class, { 1, 2 }), 2,
            "Index 2 is out of range for an array of 2 elements." },
        { bytes.get(), numbers<unsigned char>(vqUint8Class, {}), 0,
            "Index 0 is out of range for an array of 0 elements." },
        { logical.get(), logicals({ true }), 1, "Index 1 is out of range for an array of 1 elements." },
    };
    for (const Beyond& c : beyond)
        expectError<vq::ArrayException>(
            vq::kErrIndexOutOfRange, c.message, [&] { (void)c.lookup->lookupByValue(c.value, c.index); });

    // Reading a double's data as bytes would misread it; wider types would read past it.
    for (const vqArray_tag* value : { static_cast<const vqArray_tag*>(numbers<double>(vqDoubleClass, { 1 })),
             static_cast<const vqArray_tag*>(nullptr) })
        expectError<RequireClassMsgException>(RequireClassMsgException::Key().getName(),
            "Value must be of class 'uint8'.", [&] { (void)bytes->lookupByValue(value, 0); });
    expectError<RequireClassMsgException>(RequireClassMsgException::Key().getName(),
        "Value must be of class 'logical'.",
        [&] { (void)logical->lookupByValue(numbers<unsigned char>(vqUint8Class, { 1 }), 0); });
    expectError<InvalidHandleMsgException>(InvalidHandleMsgException::Key().getName(),
        "Invalid or deleted object.",
        [&] { (void)generic->lookupByValue(numbers<double>(vqDoubleClass, { 1 }), 0); });
}

TEST_F(EnumerationTest, TheBuiltinBaseChoosesTheLookup)
{
    for (int id : { 0, int(vqCellClass), int(vqCharClass), int(vqFunctionClass), 99 })
        EXPECT_NE(dynamic_cast<GenericEnumLookup*>(makeEnumLookup(id).get()), nullptr) << id;
    EXPECT_NE(dynamic_cast<BuiltinEnumLookup<bool>*>(makeEnumLookup(vqLogicalClass).get()), nullptr);
    EXPECT_NE(dynamic_cast<BuiltinComplexEnumLookup<double>*>(makeEnumLookup(vqDoubleClass).get()), nullptr);
    EXPECT_NE(dynamic_cast<BuiltinComplexEnumLookup<float>*>(makeEnumLookup(vqSingleClass).get()), nullptr);
    EXPECT_NE(
        dynamic_cast<BuiltinComplexEnumLookup<unsigned char>*>(makeEnumLookup(vqUint8Class).get()), nullptr);
    EXPECT_NE(
        dynamic_cast<BuiltinComplexEnumLookup<long long>*>(makeEnumLookup(vqInt64Class).get()), nullptr);
}

using testsupport::defineEnumeration;

TEST_F(EnumerationTest, TwoMembersOfOneNameAreRefused)
{
    COSClassI* colors = defineEnumeration("Colors", { { "Red" }, { "Green" }, { "Red" } });
    ASSERT_NE(colors, nullptr);
    expectError<DuplicateEnumMsgException>(DuplicateEnumMsgException::Key().getName(),
        "The enumeration member 'Red' is defined more than once in class 'Colors'.",
        [&] { colors->checkClass(true); });
}

TEST_F(EnumerationTest, MembersAreTableEntriesAndTheLongestNameIsKept)
{
    COSClassI* power = defineEnumeration("Power", { { "On" }, { "Standby" } });
    ASSERT_NE(power, nullptr);
    power->checkClass(true);
    COSInterfacePtr on = power->getEnumeration(COSNameID("On"));
    ASSERT_TRUE(on);
    EXPECT_STREQ(cosiToEnum(on)->getName(), "On");
    EXPECT_TRUE(power->getEnumeration(COSNameID("Standby")));
    EXPECT_FALSE(power->getEnumeration(COSNameID("Off")));
    EXPECT_EQ(power->getLongestEnumNameLength(), 7u);

    // Rebuilding refills the table from the members instead of finding them twice.
    EXPECT_NO_THROW(power->updateClass());
    EXPECT_EQ(power->getEnumeration(COSNameID("On")), on);
    EXPECT_EQ(power->getLongestEnumNameLength(), 7u);
}

TEST_F(EnumerationTest, TheClassAnswersTheMemberOfAValue)
{
    // An enumeration with no built-in base keys its members by object.
    const COSDataTypePtr first("double scalar");
    const COSDataTypePtr second("string");
    const COSDataTypePtr other("logical scalar");
    COSClassI* kinds = defineEnumeration("Kinds",
        { { "First", omCreateCOSInterfaceScalar(first) }, { "Second", omCreateCOSInterfaceScalar(second) } });
    ASSERT_NE(kinds, nullptr);
    kinds->checkClass(true);

    vqArray_tag* probe = omCreateTESKMatrix(1, 2, getSchemaTypeClassID());
    omSetArrayElement(probe, 0, second);
    omSetArrayElement(probe, 1, other);
    EXPECT_STREQ(kinds->getEnumNameFromValue(probe, 0), "Second");
    EXPECT_STREQ(kinds->getEnumIDFromValue(probe, 0).getText(), "Second");
    EXPECT_STREQ(kinds->getEnumNameFromValue(probe, 1), "[]");
    EXPECT_TRUE(kinds->getEnumIDFromValue(probe, 1).isEmpty());
    EXPECT_THROW(kinds->getEnumNameFromValue(probe, 2), vq::ArrayException);
    EXPECT_EQ(kinds->getLongestEnumNameLength(), 6u);
}

TEST_F(EnumerationTest, CharOfAScalarGivesItsMemberName)
{
    const COSDataTypePtr first("double scalar");
    const COSDataTypePtr other("logical scalar");
    vqArray_tag* const member = omCreateCOSInterfaceScalar(first);
    COSClassI* named = defineEnumeration("Named", { { "First", member } });
    ASSERT_NE(named, nullptr);
    COSIterator definitions = named->getMethod(COSNameID("char"))->getMethods();
    ASSERT_TRUE(definitions.hasMoreElements());
    COSMethodInfo* charMethod = cosiToMethod(definitions.nextElement());
    ASSERT_NE(charMethod, nullptr);

    const struct {
        vqArray_tag* value;
        const char* expected;
    } cases[] = {
        { member, "First" },
        { omCreateCOSInterfaceScalar(other), "[]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        int nout = 0;
        COSValue in[] = { COSValue(c.value) };
        COSValue out[1];
        charMethod->invoke(nullptr, nout, out, 1, in);
        ASSERT_EQ(nout, 1);
        char* text = pointerValue<char*>(out[0]);
        EXPECT_STREQ(text, c.expected);
        utFree(text);
    }
}

TEST_F(EnumerationTest, AnEnumerationWithoutMembersKeepsNoLookup)
{
    COSClassI* empty = defineEnumeration("Nothing", {});
    ASSERT_NE(empty, nullptr);
    vqArray_tag* value = numbers<double>(vqDoubleClass, { 1 });
    EXPECT_STREQ(empty->getEnumIDFromValue(value, 0).getText(), "ok") << "before the class is built";
    empty->checkClass(true);
    EXPECT_STREQ(empty->getEnumNameFromValue(value, 0), "[]");
    EXPECT_TRUE(empty->getEnumIDFromValue(value, 0).isEmpty());
    EXPECT_EQ(empty->getLongestEnumNameLength(), 0u);
}

} // namespace
