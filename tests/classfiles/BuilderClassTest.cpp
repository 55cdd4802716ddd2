// The builder's class calls: which class a file defines, class expressions, the end of a
// definition, and the meta objects it hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classfiles/BuilderFixture.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

using BuilderClassTest = testsupport::BuilderTest;

TEST_F(BuilderClassTest, ANewClassIsBeingDefinedAndCallsToItsNameResolveAgain)
{
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", true);
    EXPECT_EQ(cls, COSNameID("C"));
    MDefinedClassInfo* defined = record("C");
    ASSERT_NE(defined, nullptr);
    EXPECT_FALSE(defined->isClassFolder());
    const int index = scope.dispatcher().set_hfuncname_to_funcidx("C");
    const std::vector<int>& cleared = mdsim::clearedFuncidxTuples(scope.dispatcher());
    EXPECT_NE(std::find(cleared.begin(), cleared.end(), index), cleared.end());

    teskMAPI_DoneWithClassDef(cls, true);
    EXPECT_EQ(record("C"), nullptr) << "no longer being defined";
    EXPECT_EQ(omGetMDefinedClassInfo(COSClassI::igetClass(cls, false)), defined) << "still registered";

    EXPECT_EQ(teskMAPI_NewClass("/a/@D/D.m", false), COSNameID("D"));
    ASSERT_NE(record("D"), nullptr);
    EXPECT_TRUE(record("D")->isClassFolder());
}

TEST_F(BuilderClassTest, AClassDefinedOtherwiseIsNotShadowed)
{
    COSClassI* const builtin = COSClassI::igetClass(COSNameID("TimeInterval"), false);
    ASSERT_NE(builtin, nullptr);
    expectError<AttemptToShadowBuiltinClassMsgException>("DOVRIK:class:attemptToShadowBuiltinClass",
        "Cannot define class 'TimeInterval': the name belongs to a built-in class.",
        [] { teskMAPI_NewClass("/a/TimeInterval.m", false); });
    EXPECT_EQ(COSClassI::igetClass(COSNameID("TimeInterval"), false), builtin);
    EXPECT_EQ(omGetMDefinedClassInfo(builtin), nullptr);
}

TEST_F(BuilderClassTest, AClassDefinedByItsFileKeepsItsRecord)
{
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    property(cls, "X");
    teskMAPI_DoneWithClassDef(cls, true);
    MDefinedClassInfo* const defined = omGetMDefinedClassInfo(COSClassI::igetClass(cls, false));

    // Read again: the same ID, no new record, and the member calls that follow are ignored.
    EXPECT_EQ(teskMAPI_NewClass("/a/C.m", false), cls);
    EXPECT_EQ(omGetMDefinedClassInfo(COSClassI::igetClass(cls, false)), defined);
    EXPECT_FALSE(defined->isBeingDefined());
    property(cls, "X");
    property(cls, "Y");
    EXPECT_EQ(defined->getProperties().size(), 1U);
    teskMAPI_DoneWithClassDef(cls, false);
    EXPECT_EQ(omGetMDefinedClassInfo(COSClassI::igetClass(cls, false)), defined);
}

TEST_F(BuilderClassTest, APathThatNamesNoClassRegistersNothing)
{
    const std::size_t before = mdsim::clearedFuncidxTuples(scope.dispatcher()).size();
    expectError<fl::except::IUserException>("DOVRIK:dispatcher:invalidFunctionName",
        "A function name must not be empty.", [] { teskMAPI_NewClass("/a/b", false); });
    EXPECT_EQ(COSClassI::igetClass(COSNameID(""), false), nullptr);
    EXPECT_EQ(mdsim::clearedFuncidxTuples(scope.dispatcher()).size(), before);
}

TEST_F(BuilderClassTest, ClassExpressionsAreTextsOfTheirOperands)
{
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    const std::string longName(5000, 'L');
    struct Case {
        COSNameID left;
        int op;
        COSNameID right;
        std::string text;
    };
    const Case cases[] = {
        { COSNameID("A"), 1, COSNameID("B"), "(A|B)" },
        { COSNameID("A"), 0, COSNameID("B"), "A&B" },
        { COSNameID("A"), 2, COSNameID("B"), "A&B" },
        { COSNameID("(A|B)"), 0, COSNameID("pkg.D"), "(A|B)&pkg.D" },
        // An operand without text adds nothing; texts have no bound.
        { COSNameID(), 1, COSNameID("B"), "(|B)" },
        { COSNameID(longName.c_str()), 0, COSNameID(longName.c_str()), longName + "&" + longName },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        const COSNameID result
            = teskMAPI_NewClassExpression(cls, c.left, static_cast<COSClassOperator>(c.op), c.right);
        EXPECT_EQ(result, COSNameID(c.text.c_str()));
    }
    EXPECT_TRUE(record("C")->getSuperclassNames().empty()) << "nothing recorded";
    EXPECT_EQ(teskMAPI_NewClassExpression(
                  COSNameID("NoSuchClass"), COSNameID("A"), COSClassOperatorOr, COSNameID("B")),
        COSNameID());
}

TEST_F(BuilderClassTest, SuperclassesAreKeptInOrderWithRepeats)
{
    const COSNameID cls = teskMAPI_NewClass("/a/C.m", false);
    teskMAPI_NewIsaBaseClass(cls, "handle");
    teskMAPI_NewUsesBaseClass(cls, "Ignored");
    teskMAPI_NewClassEquals(cls, COSNameID("Ignored"));
    teskMAPI_NewIsaBaseClass(cls, "pkg.Base");
    teskMAPI_NewIsaBaseClass(cls, "handle");
    const std::vector<COSNameID>& names = record("C")->getSuperclassNames();
    ASSERT_EQ(names.size(), 3U);
    EXPECT_EQ(names[0], COSNameID("handle"));
    EXPECT_EQ(names[1], COSNameID("pkg.Base"));
    EXPECT_EQ(names[2], COSNameID("handle"));
}

TEST_F(BuilderClassTest, MetaObjectsOfClassesByNameAndByArray)
{
    COSClassI* const handle = COSClassI::igetClass(COSNameID("handle"), false);
    ASSERT_NE(handle, nullptr);
    vqArray_tag* const byName = teskMAPI_GetMetaObjectFromString("handle");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cosiToClass(omGetArrayElement(byName, 0)), handle);

    // The array just made holds a meta.class object: its class is meta.class.
    vqArray_tag* const byArray = teskMAPI_GetMetaObjectFromArray(byName);
    ASSERT_NE(byArray, nullptr);
    EXPECT_EQ(
        cosiToClass(omGetArrayElement(byArray, 0)), COSClassI::igetClass(getSchemaClassClassID(), false));

    expectError<fl::except::IUserException>("DOVRIK:class:NoMetaData",
        "No meta data is available for class 'NoSuchClass'.",
        [] { teskMAPI_GetMetaObjectFromString("NoSuchClass"); });
    // Not an object array, none at all, an empty object array.
    vqArray_tag* const number = vqCreateDoubleMatrix(1, 1, vqReal);
    vqArray_tag* const objects = omCreateTESKEmpty(COSNameID("handle"));
    for (vqArray_tag* array : { number, static_cast<vqArray_tag*>(nullptr), objects }) {
        expectError<fl::except::IUserException>("DOVRIK:class:NoMetaData",
            "No meta data is available for class ''.", [&] { teskMAPI_GetMetaObjectFromArray(array); });
    }
    for (vqArray_tag* array : { byName, objects, byArray, number })
        vqDestroyArray(array);
}

} // namespace
} // namespace tesk
