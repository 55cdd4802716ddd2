// Members of an enumeration class file: each made once, on first demand, by the class's
// constructor with the member's arguments, and what a member that cannot be made reports.
#include "tests/classfiles/EnumerationFileTest.h"

#include <tesk/COSMsgException.h>

#include "tests/support/ExpectError.h"

namespace enumtest {
namespace {

using testsupport::expectError;

using EnumerationMembersTest = EnumerationFileTest;

TEST_F(EnumerationMembersTest, EachMemberIsMadeOnceWithItsArgumentsWhileTheClassPointsAtIt)
{
    load("        Red\n        Green (1, 2)\n");
    build();

    EXPECT_EQ(made, (std::vector<std::string> { "Red", "Green" }));
    EXPECT_EQ(inputs, (std::vector<std::vector<double>> { {}, { 1, 2 } }));
    EXPECT_EQ(cls->getCurrentEnumMember(), nullptr);
    for (const char* name : { "Red", "Green" }) {
        SCOPED_TRACE(name);
        MEnumInfo* description = member(name);
        ASSERT_NE(description, nullptr);
        const vqArray_tag* value = description->getValue();
        ASSERT_TRUE(omIsScalar(value));
        EXPECT_EQ(omGetHomogeneousClass(value, false), cls);
        EXPECT_EQ(value->scope(), 0) << "the member keeps its own copy";
        EXPECT_EQ(cls->getEnumIDFromValue(value, 0), COSNameID(name));
        EXPECT_FALSE(description->isInitialising());
    }
    EXPECT_EQ(made.size(), 2u) << "reading the values made nothing again";
}

TEST_F(EnumerationMembersTest, WithoutAConstructorTheConstructionMakesTheMember)
{
    loadFile("classdef E\n    enumeration\n        Red\n    end\nend\n");
    build();
    const vqArray_tag* red = member("Red")->getValue();
    ASSERT_TRUE(omIsScalar(red));
    EXPECT_EQ(omGetHomogeneousClass(red, false), cls);
    EXPECT_TRUE(made.empty());
}

TEST_F(EnumerationMembersTest, AnUninitialisedMemberIsMadeAgainAndNestedMakingRestoresTheMemberBeingMade)
{
    load("        Red\n        Green\n");
    std::string around;
    step = [&] {
        if (made.size() != 2)
            return;
        // While Green is made, Red is made again inside it.
        MEnumInfo* red = member("Red");
        red->setUninitialized();
        red->getValue();
        around = cls->getCurrentEnumMember() ? cls->getCurrentEnumMember()->getName() : "<none>";
    };
    build();

    EXPECT_EQ(made, (std::vector<std::string> { "Red", "Green", "Red" }));
    EXPECT_EQ(around, "Green");
    EXPECT_EQ(cls->getCurrentEnumMember(), nullptr);
    EXPECT_TRUE(omIsScalar(member("Red")->getValue()));
}

TEST_F(EnumerationMembersTest, AMemberThatCannotBeMadeFailsTheBuild)
{
    struct Case {
        const char* label;
        std::function<void(EnumerationFileTest&)> step;
        std::size_t width;
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        { "too few inputs", [](EnumerationMembersTest&) { matrix::detail::error_minrhs(); }, 1,
            "DOVRIK:class:EnumValueMissing",
            "The constructor of enumeration class 'E' needs arguments that member 'Red' does not give." },
        { "another error", [](EnumerationMembersTest&) { vqErrMsgIdAndTxt("t:boom", "%s", "boom"); }, 1,
            "t:boom", "Cannot create the enumeration member 'Red' of class 'E':\nboom" },
        { "not scalar", nullptr, 2, "DOVRIK:class:EnumMustBeScalar",
            "The constructor of enumeration class 'E' must create a scalar object for member 'Red'." },
        // The member's own error, raised inside its constructor, comes back through it.
        { "its own value", [](EnumerationMembersTest& t) { t.member("Red")->getValue(); }, 1,
            "DOVRIK:class:RecursiveDefinition",
            "Cannot create the enumeration member 'Red' of class 'E':\n"
            "The definition of class 'Red' refers to itself." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        load("        Red\n");
        step = c.step ? std::function<void()>([this, &c] { c.step(*this); }) : nullptr;
        width = c.width;
        expectError<fl::except::IUserException>(c.id, c.message, [&] { build(); });
        EXPECT_FALSE(registered()) << "the failed build removes the class";
        EXPECT_EQ(made, std::vector<std::string> { "Red" });
        made.clear();
        inputs.clear();
    }
}

} // namespace
} // namespace enumtest
