// What an attribute's text becomes before it is evaluated, and what an evaluation error leaves.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "classes/COSClassI.h"
#include "sim/ClassFileEnvironment.h"
#include "tests/classfiles/BuilderFixture.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

// The environment's "regexprep" and evaluation; the fixture's hook notes each text and gives it
// back, until a test puts the environment's evaluation in its place.
class AttributeTextTest : public testsupport::BuilderTest {
protected:
    static bool registered() { return COSClassI::igetClass(COSNameID("C"), false) != nullptr; }

    simclassfile::ClassFileEnvironment environment { scope.dispatcher() };
};

TEST_F(AttributeTextTest, AccessWordsAreQuotedAndMetaClassReferencesRewritten)
{
    using Add = void (*)(const COSNameID& cls, const char* attr, const char* text);
    const Add forClass
        = [](const COSNameID& c, const char* a, const char* t) { teskMAPI_NewClassAttribute(c, a, t); };
    const Add forProperty = [](const COSNameID& c, const char* a, const char* t) {
        teskMAPI_NewPropAttribute(c, COSNameID("P"), a, t);
    };
    const Add forMethod = [](const COSNameID& c, const char* a, const char* t) {
        teskMAPI_NewMethodAttribute(c, COSNameID("M"), a, t);
    };
    const Add forEvent = [](const COSNameID& c, const char* a, const char* t) {
        teskMAPI_NewEventAttribute(c, COSNameID("E"), a, t);
    };
    const Add forMember = [](const COSNameID& c, const char* a, const char* t) {
        teskMAPI_NewEnumAttribute(c, COSNameID("Z"), a, t);
    };
    const std::string rewritten
        = "{tesk_meta_class_without_init_('A'), tesk_meta_class_without_init_('pkg.B')}";
    struct Case {
        const char* label;
        Add add;
        const char* attr;
        const char* text;
        std::string evaluated;
    };
    const Case cases[] = {
        { "property access word", forProperty, "SetAccess", "private", "'private'" },
        { "quoted already", forProperty, "SetAccess", "'private'", "'private'" },
        { "other case", forProperty, "SetAccess", "Private", "Private" },
        { "a cell of classes", forProperty, "GetAccess", "{?A}", "{tesk_meta_class_without_init_('A')}" },
        { "not an access attribute", forProperty, "Hidden", "private", "private" },
        { "method access word", forMethod, "Access", "protected", "'protected'" },
        { "event access word", forEvent, "ListenAccess", "immutable", "'immutable'" },
        { "class attributes keep words", forClass, "Access", "public", "public" },
        { "class reference", forClass, "AllowedSubclasses", "{?A, ?pkg.B}", rewritten },
        { "method reference", forMethod, "Access", "{?A, ?pkg.B}", rewritten },
        { "event reference", forEvent, "NotifyAccess", "{?A, ?pkg.B}", rewritten },
        { "inferior classes as written", forClass, "InferiorClasses", "{?A, ?pkg.B}", "{?A, ?pkg.B}" },
        { "member attributes as written", forMember, "Description", "{?A, ?pkg.B}", "{?A, ?pkg.B}" },
        { "a lone question mark", forClass, "Description", "'?'", "'?'" },
    };
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    property(cls, "P");
    method(cls, "M");
    teskMAPI_NewEvent(cls, "E", nullptr);
    teskMAPI_NewEnumeration(cls, "Z", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        evaluated().clear();
        c.add(cls, c.attr, c.text);
        EXPECT_EQ(evaluated(), std::vector<std::string> { c.evaluated });
    }
    const MDefinedClassInfo* defined = record("C");
    ASSERT_NE(defined, nullptr);
    EXPECT_EQ(defined->getClassAttributes().size(), 4U);
    EXPECT_EQ(defined->getProperties()[0].attributes.size(), 5U);
    EXPECT_EQ(defined->getMethods()[0].attributes.size(), 2U);
    EXPECT_EQ(defined->getEvents()[0].attributes.size(), 2U);
    EXPECT_EQ(defined->getEnums()[0].attributes.size(), 1U);
    EXPECT_EQ(vqArrayToStdString(defined->getProperties()[0].attributes[0].getValue()), "'private'");
}

TEST_F(AttributeTextTest, RewrittenTextsEvaluateInTheEnvironment)
{
    teskSetExprToArrayFcn(&simclassfile::evaluate);
    std::vector<std::string> named;
    simclassfile::registerBody(
        "tesk_meta_class_without_init_", [&named](int, vqArray_tag** outs, int nin, vqArray_tag** ins) {
            ASSERT_EQ(nin, 1);
            named.push_back(vqArrayToStdString(ins[0]));
            outs[0] = vqCreateString(named.back().c_str());
        });
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    property(cls, "P");
    teskMAPI_NewPropAttribute(cls, COSNameID("P"), "SetAccess", "private");
    teskMAPI_NewClassAttribute(cls, "AllowedSubclasses", "{?A, ?pkg.B}");
    EXPECT_EQ(named, (std::vector<std::string> { "A", "pkg.B" }));
    ASSERT_NE(record("C"), nullptr);
    EXPECT_EQ(vqArrayToStdString(record("C")->getProperties()[0].attributes[0].getValue()), "private");
}

TEST_F(AttributeTextTest, AnEvaluationErrorRemovesTheClass)
{
    teskSetExprToArrayFcn(&simclassfile::evaluate);
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    property(cls, "P");
    // Not an access word in this case: evaluated as a name, and there is none.
    expectError<fl::except::IUserException>(simclassfile::kUndefined,
        "Undefined function or variable 'Private'.",
        [&] { teskMAPI_NewPropAttribute(cls, COSNameID("P"), "SetAccess", "Private"); });
    EXPECT_FALSE(registered());

    teskMAPI_NewClass("/a/C.m", false);
    expectError<fl::except::IUserException>(simclassfile::kUndefined,
        "Undefined function or variable 'Nowhere'.",
        [&] { teskMAPI_NewClassAttribute(cls, "Sealed", "Nowhere"); });
    EXPECT_FALSE(registered());
}

TEST_F(AttributeTextTest, OtherErrorsOfTheEvaluationKeepTheClass)
{
    teskSetExprToArrayFcn(
        [](const char*, Mfh_DOVRIK_fn*) -> vqArray_tag* { throw std::runtime_error("host"); });
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    EXPECT_THROW(teskMAPI_NewClassAttribute(cls, "Sealed", "true"), std::runtime_error);
    EXPECT_TRUE(registered());
    EXPECT_NE(record("C"), nullptr);
}

// Without the environment's "regexprep" the call is made with no function, and its error
// removes the class like any other.
using AttributeTextWithoutEnvironmentTest = testsupport::BuilderTest;

TEST_F(AttributeTextWithoutEnvironmentTest, AReferenceWithoutRegexprepFails)
{
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    expectError<fl::except::IUserException>("DOVRIK:vq:undefinedFunction",
        "Undefined function: there is no function to call.",
        [&] { teskMAPI_NewClassAttribute(cls, "AllowedSubclasses", "?A"); });
    EXPECT_EQ(COSClassI::igetClass(cls, false), nullptr);
    EXPECT_TRUE(evaluated().empty());
}

} // namespace
} // namespace tesk
