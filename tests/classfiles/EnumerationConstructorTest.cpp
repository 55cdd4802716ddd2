// The constructor of an enumeration class file: inside the enumeration block it makes the member
// being made (through the class file's constructor, or with the flag through the superclasses);
// once the members exist it makes no other objects.
#include "tests/classfiles/EnumerationFileTest.h"

#include <tesk/COSMsgException.h>
#include <tesk/teskMAPI.h>

#include "tests/classes/MethodCallSupport.h"
#include "tests/support/ExpectError.h"

namespace enumtest {
namespace {

using testsupport::expectError;

using EnumerationConstructorTest = EnumerationFileTest;

constexpr const char* kOutsideBlock
    = "Members of the enumeration class 'E' can only be created by its enumeration block.";

vqArray_tag* construct(int inputCount)
{
    vqArray_tag* one = vqsim::dbl(1);
    const vqArray_tag* inputs[] = { one, one };
    return omConstructObjectWithClient(COSNameID("E"), inputCount, inputs, COSGetPublicClient());
}

TEST_F(EnumerationConstructorTest, OnceTheMembersExistTheClassMakesNoOtherObject)
{
    load("        Red\n");
    build();
    // One input would be a value to convert, but E derives from no built-in class.
    for (int count : { 0, 1, 2 }) {
        SCOPED_TRACE(count);
        vq::TemporaryScope temporaries;
        expectError<fl::except::IUserException>(
            "DOVRIK:class:OutsideEnumBlock", kOutsideBlock, [&] { construct(count); });
    }
    EXPECT_EQ(made, std::vector<std::string> { "Red" }) << "the class file's constructor ran for Red only";
}

TEST_F(EnumerationConstructorTest, AnEnumerationWithPropertiesConvertsNothing)
{
    loadFile(enumerationFile("        Red\n", "    properties\n        P\n    end\n"));
    build();
    vq::TemporaryScope temporaries;
    expectError<fl::except::IUserException>(
        "DOVRIK:class:OutsideEnumBlock", kOutsideBlock, [&] { construct(1); });
}

TEST_F(EnumerationConstructorTest, ArgumentsThatCallTheConstructorFailTheMember)
{
    // What a call of E in the text does: the environment constructs through the class.
    simclassfile::registerBody("makeE", [](int, vqArray_tag** outs, int nin, vqArray_tag** ins) {
        std::vector<const vqArray_tag*> arguments(ins, ins + nin);
        outs[0] = omConstructObjectWithClient(COSNameID("E"), nin, arguments.data(), omGetClient());
    });
    load("        Red\n        Blue (makeE(1))\n");
    expectError<fl::except::IUserException>("DOVRIK:class:EnumConstructorRecursive",
        "The arguments of the enumeration member 'Blue' call the constructor of class 'E'.",
        [&] { build(); });
    EXPECT_FALSE(registered());
    EXPECT_EQ(made, std::vector<std::string> { "Red" });
}

// E < S recorded by builder calls, its constructor carrying the flag; S is a class of calls
// whose constructor logs its inputs.
TEST_F(EnumerationConstructorTest, WithTheFlagTheMembersArgumentsGoToTheSuperclass)
{
    calltest::Shape constructor { "S" };
    constructor.inputs = { "any" };
    constructor.variableInputs = true;
    std::vector<double> received;
    constructor.body = [&received](const COSClient*, int&, COSValue*, int count, const COSValue* values) {
        for (int i = 0; i < count; ++i)
            received.push_back(vqGetScalar(pointerValue<const vqArray_tag*>(values[i])));
    };
    calltest::calls().clear();
    calltest::defineClass("S", { {}, { constructor } });
    const COSNameID e = teskMAPI_NewClass((root / "E.m").c_str(), false);
    teskMAPI_NewIsaBaseClass(e, "S");
    const char* outs[] = { "obj" };
    const char* ins[] = { "varargin" };
    teskMAPI_NewMethod(e, "E", "E", false, 1, nullptr, 1, nullptr, outs, ins, true);
    teskMAPI_NewEnumerationBlock(e);
    teskMAPI_NewEnumeration(e, "Red", "1, 2");
    teskMAPI_DoneWithClassDef(e, true);
    cls = COSClassI::igetClass(e, false);
    ASSERT_NE(cls, nullptr);

    build();

    ASSERT_EQ(calltest::calls().size(), 1u);
    EXPECT_EQ(calltest::calls()[0].method, "S");
    EXPECT_EQ(received, (std::vector<double> { 1, 2 }));
    EXPECT_TRUE(made.empty()) << "the class file's constructor did not run";
    const vqArray_tag* red = member("Red")->getValue();
    ASSERT_TRUE(omIsScalar(red));
    EXPECT_EQ(omGetHomogeneousClass(red, false), cls);
    COSClassI::removeClass(e);
    COSClassI::removeClass(COSNameID("S"));
}

} // namespace
} // namespace enumtest
