// The private constructor of the meta-classes: named after its class, closed to callers from
// outside, making nothing when called.
#include <string>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/omCallMethod.h>

#include "foundation/NamedPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/COSPrivateConstructor.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

class PrivateConstructorTest : public metatest::MetaObjectTest {
protected:
    void SetUp() override
    {
        MetaObjectTest::SetUp();
        COSPackage::addPackage(new NamedPackageInfo("yard"));
    }
};

TEST_F(PrivateConstructorTest, OnePrivateMethodNamedAfterTheClassWithAnEmptySignature)
{
    COSClassI* cls = metatest::defineClass("yard.Crane", [](COSClass* c) { addPrivateConstructor(c); });
    ASSERT_TRUE(cls);
    COSMethodList* constructors = cls->getConstructor();
    ASSERT_TRUE(constructors);
    COSIterator methods = constructors->getMethods();
    ASSERT_TRUE(methods.hasMoreElements());
    const COSMethodInfo* ctor = cosiToMethod(methods.nextElement());
    EXPECT_FALSE(methods.hasMoreElements());
    ASSERT_TRUE(ctor);
    // The short name: the one the class looks its constructor up by.
    EXPECT_STREQ(ctor->getName(), "Crane");
    EXPECT_EQ(ctor->getMemberAccess(), kPrivateAccess);
    const COSMethodSignature* signature = ctor->getMethodSignature();
    ASSERT_TRUE(signature);
    EXPECT_EQ(signature->getNumberOfInputs(), 0);
    EXPECT_EQ(signature->getNumberOfOutputs(), 0);
    EXPECT_FALSE(signature->isVariableInputs());
    EXPECT_FALSE(signature->isVariableOutputs());
    EXPECT_EQ(ctor->getDescription(), nullptr);
    EXPECT_EQ(ctor->getDetailedDescription(), nullptr);
    EXPECT_TRUE(ctor->isFirstArgDispatch());
    EXPECT_FALSE(ctor->isStatic());
    EXPECT_FALSE(ctor->isAbstract());
    EXPECT_FALSE(ctor->isSealed());
    EXPECT_TRUE(ctor->isVisible());
    EXPECT_TRUE(ctor->isDestructible());
    EXPECT_TRUE(ctor->isLocked());

    // A call makes nothing and leaves the outputs and their count as they came.
    int outputCount = 1;
    COSValue sentinel = COSValue::fromWord(0x5A5A);
    COSValue outputs[] = { sentinel };
    ctor->invoke(COSGetSystemClient(), outputCount, outputs, 0, nullptr);
    EXPECT_EQ(outputCount, 1);
    EXPECT_EQ(outputs[0].word(), sentinel.word());
}

TEST_F(PrivateConstructorTest, CallersFromOutsideTheClassCannotConstruct)
{
    metatest::defineClass("yard.Crane", [](COSClass* c) { addPrivateConstructor(c); });
    expectError<MethodAccessMsgException>("DOVRIK:class:MethodRestricted",
        "Cannot access the method 'Crane' of class 'yard.Crane'.",
        [] { omConstructObjectWithClient(COSNameID("yard.Crane"), 0, nullptr, COSGetPublicClient()); });
}

void addConstructorOnly(COSGenericClass*, COSClass* cls, const COSClient*)
{
    addPrivateConstructor(cls);
}

TEST_F(PrivateConstructorTest, RunningOutOfMemoryWhileAddingItLeavesNothingHalfMade)
{
    testsupport::sweepAllocationFailures({ "private constructor",
        [] { COSGenericClass::createNewGenericClass(COSString("CraneSweep"), &addConstructorOnly); },
        [] { COSClassI::igetClass(COSNameID("CraneSweep"), false)->checkClass(true); },
        [](bool raised) -> std::string {
            COSClassI* cls = COSClassI::igetClass(COSNameID("CraneSweep"), false);
            if (raised)
                return cls ? "the class stays after a failed build" : "";
            if (!cls)
                return "the class is gone after a build that got through";
            return cls->getConstructor() ? "" : "the constructor is missing";
        } });
}

} // namespace
} // namespace tesk
