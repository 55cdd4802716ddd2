// JavaVisible: the handle class registered at start-up, and its method "java", which hands
// element 0's object to the Java library's function and gives what that returns.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClassInfo.h>
#include <tesk/COSClient.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskJavaBridge.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueMetaData.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classes/NameTexts.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace {

using namespace tesk;
using tesk::test::texts;

// What the Java function saw, and what it answers; process-wide, as the function is.
std::vector<COSInterface*> gSeen;
vqArray_tag* gAnswer = nullptr;

vqArray_tag* recordingJavaFcn(COSInterface* object)
{
    gSeen.push_back(object);
    return gAnswer;
}

vqArray_tag* otherJavaFcn(COSInterface*)
{
    return nullptr;
}

class JavaVisibleTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        gSeen.clear();
        gAnswer = vqCreateString("bean");
    }
    void TearDown() override
    {
        teskSetJavaFcn(nullptr);
        for (vqArray_tag* array : arrays_)
            vqDestroyArray(array);
        if (gAnswer)
            vqDestroyArray(gAnswer);
        gAnswer = nullptr;
        RegistryTest::TearDown();
    }

    static COSClassI* javaVisible() { return COSClassI::igetClass(COSNameID("JavaVisible"), false); }

    static COSMethodInfo* java()
    {
        COSMethodList* list = javaVisible()->getMethod(COSNameID("java"));
        if (!list)
            return nullptr;
        COSIterator it = list->getMethods();
        return it.hasMoreElements() ? cosiToMethod(it.nextElement()) : nullptr;
    }

    /// A 1-by-n object array of new JavaVisible objects, destroyed with the test.
    vqArray_tag* objects(unsigned long n)
    {
        vqArray_tag* array = keep(omCreateTESKMatrix(1, n, COSNameID("JavaVisible")));
        for (unsigned long i = 0; i < n; ++i) {
            vqArray_tag* one
                = omConstructObjectWithClient(COSNameID("JavaVisible"), 0, nullptr, COSGetPublicClient());
            omSetArrayElement(array, i, omGetArrayElement(one, 0));
            vqDestroyArray(one);
        }
        return array;
    }

    vqArray_tag* keep(vqArray_tag* array)
    {
        arrays_.push_back(array);
        return array;
    }

    /// Calls java directly with the inputs; outputs[0] starts as a marker the call may replace.
    static int invoke(int outputCount, std::vector<COSValue> inputs, COSValue& output)
    {
        java()->invoke(COSGetPublicClient(), outputCount, &output, static_cast<int>(inputs.size()),
            inputs.empty() ? nullptr : inputs.data());
        return outputCount;
    }

private:
    std::vector<vqArray_tag*> arrays_;
};

TEST_F(JavaVisibleTest, RegisteredAtStartUpAsAHandleClassWithTheMethodJava)
{
    COSClassI* cls = javaVisible();
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->checkClass(true), nullptr);
    EXPECT_STREQ(cls->getDescription(), "class supporting visibility of the class as a Java bean");
    EXPECT_FALSE(cls->isHidden());
    EXPECT_TRUE(cls->isDerivedFrom(COSNameID("handle")));
    EXPECT_EQ(texts(cls->getSuperclasses()), std::vector<std::string> { "handle" });
    COSClassInfo* info = cls->getInfo();
    EXPECT_EQ(info->getDetailedDescription(), nullptr);
    EXPECT_TRUE(info->isHandleClass());
    EXPECT_TRUE(info->canOtherClassContainThisClass(COSNameID("handle")));
    EXPECT_TRUE(info->canThisClassContainOtherClass(COSNameID("handle")));
    EXPECT_EQ(info->getConnectAccess(), kPublicAccess);
    EXPECT_EQ(info->getConnectivity(), kNoConnectivity);
    EXPECT_TRUE(info->usesRootRecords());
    EXPECT_EQ(info->allocateInstance(nullptr), nullptr);
    // Its array types exist from start-up on, as the signature of java needs.
    EXPECT_TRUE(COSTypeRepository::getType(COSNameID("JavaVisible scalar")));

    COSMethodInfo* method = java();
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->getMemberAccess(), kPublicAccess);
    EXPECT_TRUE(method->isFirstArgDispatch());
    EXPECT_FALSE(method->isStatic());
    EXPECT_FALSE(method->isSealed());
    COSMethodSignature* signature = method->getMethodSignature();
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(method->getMethodSignature(), signature);
    EXPECT_EQ(texts(signature->getInputTypes()), std::vector<std::string> { "JavaVisible scalar" });
    EXPECT_EQ(texts(signature->getOutputTypes()), std::vector<std::string> { "any" });
    Enumeration<COSString> inputNames = signature->getInputNames();
    ASSERT_TRUE(inputNames.hasMoreElements());
    EXPECT_STREQ(inputNames.nextElement().getText(), "h");
    EXPECT_FALSE(inputNames.hasMoreElements());
    Enumeration<COSString> outputNames = signature->getOutputNames();
    ASSERT_TRUE(outputNames.hasMoreElements());
    EXPECT_STREQ(outputNames.nextElement().getText(), "j");
    EXPECT_FALSE(outputNames.hasMoreElements());
}

TEST_F(JavaVisibleTest, JavaGivesTheJavaFunctionsAnswerForElementZeroAndNothingWithoutOne)
{
    vqArray_tag* pair = objects(2);
    ASSERT_NE(javaVisible()->checkClass(true), nullptr);
    vqArray_tag* marker = keep(vqCreateString("untouched"));

    // No function yet: no output, and the count asked for stays.
    for (int asked : { 0, 1 }) {
        COSValue output(marker);
        EXPECT_EQ(invoke(asked, { COSValue(pair) }, output), asked);
        EXPECT_EQ(pointerValue<vqArray_tag*>(output), marker);
    }

    teskSetJavaFcn(otherJavaFcn);
    teskSetJavaFcn(recordingJavaFcn);
    for (int asked : { 0, 1 }) {
        SCOPED_TRACE(asked);
        gSeen.clear();
        COSValue output(marker);
        EXPECT_EQ(invoke(asked, { COSValue(pair) }, output), 1);
        EXPECT_EQ(pointerValue<vqArray_tag*>(output), gAnswer);
        EXPECT_EQ(gSeen, std::vector<COSInterface*> { omGetArrayElement(pair, 0) });
    }

    teskSetJavaFcn(nullptr);
    gSeen.clear();
    COSValue output(marker);
    EXPECT_EQ(invoke(1, { COSValue(pair) }, output), 1);
    EXPECT_EQ(pointerValue<vqArray_tag*>(output), marker);
    EXPECT_TRUE(gSeen.empty());
}

TEST_F(JavaVisibleTest, CalledByNameThroughItsSignature)
{
    vqArray_tag* one = objects(1);
    teskSetJavaFcn(recordingJavaFcn);
    vqArray_tag* result = nullptr;
    const vqArray_tag* inputs[] = { one };
    ASSERT_TRUE(omCallMethod(
        COSNameID("JavaVisible"), COSNameID("java"), COSGetPublicClient(), 1, &result, 1, inputs, false));
    // The Java function's array is the call's output: the road may pass it on as a copy, and
    // gives back the original.
    gAnswer = nullptr;
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(vqArrayToStdString(result), "bean");
    vqDestroyArray(result);
    EXPECT_EQ(gSeen, std::vector<COSInterface*> { omGetArrayElement(one, 0) });
}

// Guards against reading element 0 of an input that holds no object.
TEST_F(JavaVisibleTest, InputWithoutAnObjectIsRefusedBeforeTheJavaFunction)
{
    ASSERT_NE(javaVisible()->checkClass(true), nullptr);
    vqArray_tag* destroyed = objects(1);
    omGetArrayElement(destroyed, 0)->destroy(COSGetPublicClient());
    const struct {
        const char* input;
        vqArray_tag* array;
    } cases[] = {
        { "empty object array", keep(omCreateTESKEmpty(COSNameID("JavaVisible"))) },
        { "metadata array", keep(omCreateOpaqueMetaDataArray(new OpaqueMetaData(COSNameID("JavaVisible")))) },
        { "empty element", keep(omCreateTESKMatrix(1, 2, COSNameID("JavaVisible"))) },
        { "destroyed object", destroyed },
        { "numbers", keep(vqCreateDoubleMatrix(1, 1, vqReal)) },
        { "no array", nullptr },
    };
    for (bool withFunction : { false, true }) {
        teskSetJavaFcn(withFunction ? recordingJavaFcn : nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.input);
            COSValue output;
            testsupport::expectError<InvalidHandleMsgException>(InvalidHandleMsgException::Key().getName(),
                "Invalid or deleted object.", [&] { invoke(1, { COSValue(c.array) }, output); });
            EXPECT_EQ(pointerValue<vqArray_tag*>(output), nullptr);
        }
        COSValue output;
        testsupport::expectError<vq::ArrayException>(
            vq::kErrMinrhs, "Not enough input arguments.", [&] { invoke(1, {}, output); });
    }
    EXPECT_TRUE(gSeen.empty());
}

} // namespace
