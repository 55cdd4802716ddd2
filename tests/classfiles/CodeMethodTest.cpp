// Methods written in the environment's language for classes built inside the library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "classfiles/MExtendedCPPMethodInfo.h"
#include "foundation/MethodData.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

void addCodeMethods(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addDOVRIKCodeMethod(COSNameID("open"), kPublicAccess, false);
    cls->addDOVRIKCodeMethod(COSNameID("veiled"), kProtectedAccess, true);
    cls->addDOVRIKCodeStaticMethod(COSNameID("shared"), kPrivateAccess, false);
}

COSMethodInfo* ownMethod(COSClass* cls, const char* name)
{
    COSMethodList* list = cls->getMethod(COSNameID(name));
    COSIterator it = list ? list->getMethods() : COSIterator();
    return it.hasMoreElements() ? cosiToMethod(it.nextElement()) : nullptr;
}

std::vector<std::string> texts(Enumeration<COSNameID> names)
{
    std::vector<std::string> result;
    while (names.hasMoreElements())
        result.emplace_back(names.nextElement().getText());
    return result;
}

using CodeMethodTest = testsupport::RegistryTest;

TEST_F(CodeMethodTest, CodeMethodsTakeAnythingWithTheGivenAccessVisibilityAndStaticness)
{
    COSGenericClass::createNewGenericClass(COSString("Coded"), &addCodeMethods);
    COSClassI* cls = COSClassI::igetClass(COSNameID("Coded"), false);
    ASSERT_NE(cls, nullptr);
    struct Row {
        const char* name;
        MemberAccess access;
        bool visible;
        bool isStatic;
    };
    for (const Row& row :
        { Row { "open", kPublicAccess, true, false }, Row { "veiled", kProtectedAccess, false, false },
            Row { "shared", kPrivateAccess, true, true } }) {
        SCOPED_TRACE(row.name);
        auto* method = dynamic_cast<MExtendedCPPMethodInfo*>(ownMethod(cls, row.name));
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->getMemberAccess(), row.access);
        EXPECT_EQ(method->isVisible(), row.visible);
        EXPECT_EQ(method->isStatic(), row.isStatic);
        EXPECT_TRUE(omIsMMethodInfo(method));
        EXPECT_STREQ(method->getFunctionName().getText(), row.name);
        EXPECT_STREQ(method->getClassName(), "Coded");
        const COSMethodSignature* signature = method->getMethodSignature();
        ASSERT_NE(signature, nullptr);
        EXPECT_EQ(texts(signature->getInputTypes()), std::vector<std::string> { "any" });
        EXPECT_EQ(texts(signature->getOutputTypes()), std::vector<std::string> { "any" });
        EXPECT_TRUE(signature->isVariableInputs());
        EXPECT_TRUE(signature->isVariableOutputs());
    }

    // No class folder is searched yet, so the code is found nowhere.
    COSMethodInfo* open = ownMethod(cls, "open");
    int outputCount = 1;
    COSValue output;
    expectError<MethodUndefinedException>("DOVRIK:class:undefinedMethod",
        "Undefined method 'open' for class 'Coded'.",
        [&] { open->invoke(COSGetPublicClient(), outputCount, &output, 0, nullptr); });
    EXPECT_STREQ(dynamic_cast<MScopedMethodInfo*>(open)->getFullPath(), "Not on DOVRIK path");
}

TEST_F(CodeMethodTest, EveryFailedAllocationOfAddingACodeMethodLeavesTheClassWithoutIt)
{
    COSClassI* cls = nullptr;
    const auto listed = [&] {
        for (COSIterator it = cls->getMethods(); it.hasMoreElements();) {
            if (dynamic_cast<MExtendedCPPMethodInfo*>(cosiToMethod(it.nextElement())))
                return true;
        }
        return false;
    };
    testsupport::sweepAllocationFailures({ "code method",
        [&] {
            COSGenericClass::createNewGenericClass(COSString("Plain"), nullptr);
            cls = COSClassI::igetClass(COSNameID("Plain"), false);
            cls->checkClass(true);
        },
        [&] { cls->addDOVRIKCodeMethod(COSNameID("late"), kPublicAccess, false); },
        [&](bool raised) -> std::string {
            if (raised)
                return listed() ? "the failed add left the method" : "";
            return listed() ? "" : "the method is missing";
        } });
}

} // namespace
} // namespace tesk
