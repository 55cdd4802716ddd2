// The builder's member calls: name conflicts that remove the class, get and set methods, and
// which attributes are kept.
#include <gtest/gtest.h>

#include <string>

#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "tests/classfiles/BuilderFixture.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

class BuilderMembersTest : public testsupport::BuilderTest {
protected:
    static bool registered(const char* name)
    {
        return COSClassI::igetClass(COSNameID(name), false) != nullptr;
    }
};

TEST_F(BuilderMembersTest, AConflictingMemberRemovesTheWholeClass)
{
    struct Case {
        const char* label;
        void (*declare)(const COSNameID&);
        void (*conflict)(const COSNameID&);
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        { "second property", [](const COSNameID& c) { property(c, "X"); },
            [](const COSNameID& c) { property(c, "X"); }, "DOVRIK:class:PropertyInUse",
            "The name 'X' is already used by a property." },
        { "property like an event", [](const COSNameID& c) { teskMAPI_NewEvent(c, "X", nullptr); },
            [](const COSNameID& c) { property(c, "X"); }, "DOVRIK:class:DuplicateEvent",
            "The event 'X' is defined more than once in class 'C'." },
        { "property like a method", [](const COSNameID& c) { method(c, "X"); },
            [](const COSNameID& c) { property(c, "X"); }, "DOVRIK:class:DuplicateMethod",
            "The method 'X' is defined more than once in class 'C'." },
        { "event like a property", [](const COSNameID& c) { property(c, "X"); },
            [](const COSNameID& c) { teskMAPI_NewEvent(c, "X", nullptr); }, "DOVRIK:class:PropertyInUse",
            "The name 'X' is already used by a property." },
        { "property like the class", [](const COSNameID&) {}, [](const COSNameID& c) { property(c, "C"); },
            "DOVRIK:class:memberHasClassName", "A member of class 'C' cannot have the name of its class." },
        { "event like the class", [](const COSNameID&) {},
            [](const COSNameID& c) { teskMAPI_NewEvent(c, "C", nullptr); }, "DOVRIK:class:memberHasClassName",
            "A member of class 'C' cannot have the name of its class." },
        { "member like the class", [](const COSNameID&) {},
            [](const COSNameID& c) { teskMAPI_NewEnumeration(c, "C", nullptr); },
            "DOVRIK:class:memberHasClassName", "A member of class 'C' cannot have the name of its class." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
        ASSERT_NE(record("C"), nullptr);
        c.declare(cls);
        expectError<fl::except::IUserException>(c.id, c.message, [&] { c.conflict(cls); });
        EXPECT_FALSE(registered("C"));
        // Nothing is left for the parser's failure report to remove.
        teskMAPI_DoneWithClassDef(cls, false);
        EXPECT_FALSE(registered("C"));
    }

    // The constructor carries the class's name.
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    EXPECT_EQ(method(cls, "C"), COSNameID("C"));
    ASSERT_NE(record("C"), nullptr);
    EXPECT_EQ(record("C")->getMethods().size(), 1U);
}

TEST_F(BuilderMembersTest, GetAndSetMethodsNameTheirPropertysFunctions)
{
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    expectError<GetFunctionInvalidPropMsgException>("DOVRIK:class:InvalidPropertyGet",
        "A get method is defined for 'X', which is not a property of class 'C'.", [&] {
            teskMAPI_NewMethod(cls, "get.X", "get.X", false, 1, nullptr, 1, nullptr, nullptr, nullptr, false);
        });
    EXPECT_FALSE(registered("C"));

    teskMAPI_NewClass("/a/C.m", false);
    property(cls, "X");
    EXPECT_EQ(method(cls, "get.X"), COSNameID("get.X"));
    EXPECT_EQ(method(cls, "set.X"), COSNameID("set.X"));
    MDefinedClassInfo* defined = record("C");
    ASSERT_NE(defined, nullptr);
    EXPECT_STREQ(defined->getProperties()[0].getFunction.getText(), "get.X");
    EXPECT_STREQ(defined->getProperties()[0].setFunction.getText(), "set.X");
    EXPECT_TRUE(defined->getMethods().empty());
    // Only the first four characters are the prefix: "getX" and "Get.X" are methods.
    method(cls, "getX");
    method(cls, "Get.X");
    EXPECT_EQ(defined->getMethods().size(), 2U);

    expectError<DuplicateMethodMsgException>("DOVRIK:class:DuplicateMethod",
        "The method 'get.X' is defined more than once in class 'C'.", [&] { method(cls, "get.X"); });
    EXPECT_FALSE(registered("C"));

    // The property's name is cut in the message, not in the lookup.
    teskMAPI_NewClass("/a/C.m", false);
    const std::string longName(300, 'p');
    property(cls, longName.c_str());
    method(cls, ("set." + longName).c_str());
    expectError<DuplicateMethodMsgException>("DOVRIK:class:DuplicateMethod",
        "The method 'set." + longName.substr(0, 256) + "' is defined more than once in class 'C'.",
        [&] { method(cls, ("set." + longName).c_str()); });

    expectError<SetFunctionInvalidPropMsgException>("DOVRIK:class:InvalidPropertySet",
        "A set method is defined for 'Y', which is not a property of class 'C'.", [&] {
            teskMAPI_NewClass("/a/C.m", false);
            method(cls, "set.Y");
        });
}

TEST_F(BuilderMembersTest, AttributesOfUndeclaredMembersAreDroppedButNotOfMethods)
{
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    property(cls, "X");
    teskMAPI_NewPropAttribute(cls, COSNameID("Y"), "Hidden", "true");
    teskMAPI_NewEventAttribute(cls, COSNameID("Y"), "Hidden", "true");
    teskMAPI_NewEnumAttribute(cls, COSNameID("Y"), "Hidden", "true");
    EXPECT_TRUE(evaluated().empty()) << "a dropped attribute is not evaluated";
    ASSERT_NE(record("C"), nullptr);

    teskMAPI_NewPropAttribute(cls, COSNameID("X"), "Hidden", "true");
    ASSERT_EQ(record("C")->getProperties()[0].attributes.size(), 1U);
    EXPECT_STREQ(record("C")->getProperties()[0].attributes[0].getName().getText(), "Hidden");

    teskMAPI_DoneWithClassDef(cls, false);
    for (const char* methodName : { "get.X", "M" }) {
        SCOPED_TRACE(methodName);
        teskMAPI_NewClass("/a/C.m", false);
        property(cls, "X");
        method(cls, "get.X");
        expectError<SetGetWithAttributesPropertyMsgException>("DOVRIK:class:SetGetWithAttributes",
            "Methods of class 'C' named get.<property> or set.<property> cannot have attributes.",
            [&] { teskMAPI_NewMethodAttribute(cls, COSNameID(methodName), "Static", "true"); });
        EXPECT_FALSE(registered("C"));
    }
}

TEST_F(BuilderMembersTest, TheFirstEnumerationBlockMakesTheClassEnumerable)
{
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    teskMAPI_NewEnumerationBlock(cls);
    teskMAPI_NewEnumeration(cls, "A", "1, 2");
    teskMAPI_NewEnumerationBlock(cls);
    teskMAPI_NewEnumeration(cls, "B", nullptr);
    const AVPairList& attributes = record("C")->getClassAttributes();
    ASSERT_EQ(attributes.size(), 1U);
    EXPECT_STREQ(attributes[0].getName().getText(), "Enumerable");
    EXPECT_EQ(vqArrayToStdString(attributes[0].getValue()), "true");
    EXPECT_EQ(record("C")->getEnums().size(), 2U);
}

TEST_F(BuilderMembersTest, CallsForAClassNoLongerBeingDefinedChangeNothing)
{
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    property(cls, "X");
    teskMAPI_DoneWithClassDef(cls, true);
    MDefinedClassInfo* defined = omGetMDefinedClassInfo(COSClassI::igetClass(cls, false));
    ASSERT_NE(defined, nullptr);

    // Conflicting names too: nothing is checked, nothing removed.
    EXPECT_EQ(property(cls, "X"), COSNameID("X"));
    method(cls, "get.Y");
    teskMAPI_NewEvent(cls, "E", nullptr);
    teskMAPI_NewEnumerationBlock(cls);
    teskMAPI_NewEnumeration(cls, "C", nullptr);
    teskMAPI_NewClassAttribute(cls, "Sealed", "true");
    teskMAPI_NewMethodAttribute(cls, COSNameID("M"), "Static", "true");
    teskMAPI_NewIsaBaseClass(cls, "handle");
    EXPECT_EQ(
        teskMAPI_NewClassExpression(cls, COSNameID("A"), COSClassOperatorOr, COSNameID("B")), COSNameID());
    EXPECT_EQ(defined->getProperties().size(), 1U);
    EXPECT_TRUE(defined->getMethods().empty() && defined->getEvents().empty() && defined->getEnums().empty());
    EXPECT_TRUE(defined->getClassAttributes().empty() && defined->getSuperclassNames().empty());
    EXPECT_TRUE(evaluated().empty());

    teskMAPI_DoneWithClassDef(cls, false);
    EXPECT_TRUE(registered("C"));
}

} // namespace
} // namespace tesk
