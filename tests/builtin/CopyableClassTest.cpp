// The copyable mixin: registered once at start-up in "dovrik.mixin", its attributes and its two
// methods.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClassInfo.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSPackage.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/StartupRoutines.h"
#include "tests/classes/NameTexts.h"
#include "tests/support/GlobalRegistrations.h"

namespace {

using namespace tesk;
using tesk::test::texts;

const char* const kMixin = "dovrik.mixin.Copyable";

class CopyableClassTest : public testsupport::RegistryTest {
protected:
    static COSClassI* mixin() { return COSClassI::igetClass(COSNameID(kMixin), false); }
};

TEST_F(CopyableClassTest, RegisteredOnceAsAnAbstractHandleMixinInItsPackage)
{
    COSClassI* cls = mixin();
    ASSERT_NE(cls, nullptr);
    registerCopyableClass();
    EXPECT_EQ(mixin(), cls);

    EXPECT_STREQ(cls->getName(), "Copyable");
    EXPECT_STREQ(cls->getDescription(), "Implement copy method for handle objects in DOVRIK");
    EXPECT_EQ(cls->getDetailedDescription(), nullptr);
    ASSERT_NE(cls->getPackage(), nullptr);
    EXPECT_STREQ(cls->getPackage()->getPackageID().getText(), "dovrik.mixin");
    COSClassInfo* info = cls->getInfo();
    EXPECT_TRUE(info->isHandleClass());
    EXPECT_TRUE(info->isAbstract());
    EXPECT_TRUE(info->usesRootRecords());
    EXPECT_EQ(info->allocateInstance(nullptr), nullptr);
    EXPECT_TRUE(cls->isHandleClass());
}

TEST_F(CopyableClassTest, CopyIsPublicAndSealedAndCopyElementProtectedAndOverridable)
{
    const struct {
        const char* name;
        const char* type;
        MemberAccess access;
        bool sealed;
    } expected[] = {
        { "copy", kMixin, kPublicAccess, true },
        { "copyElement", "dovrik.mixin.Copyable scalar", kProtectedAccess, false },
    };
    // The two among the class's own methods, in the order they were added.
    std::vector<COSMethodInfo*> methods;
    for (COSIterator it = mixin()->getMethods(); it.hasMoreElements();) {
        COSMethodInfo* description = cosiToMethod(it.nextElement());
        const std::string name = description ? description->getName() : "";
        if (name == "copy" || name == "copyElement")
            methods.push_back(description);
    }
    ASSERT_EQ(methods.size(), std::size(expected));
    for (std::size_t i = 0; i < methods.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        COSMethodInfo* description = methods[i];
        EXPECT_STREQ(description->getName(), expected[i].name);
        EXPECT_EQ(description->getMemberAccess(), expected[i].access);
        EXPECT_EQ(description->isSealed(), expected[i].sealed);
        EXPECT_FALSE(description->isStatic());
        EXPECT_FALSE(description->isAbstract());
        EXPECT_FALSE(description->isFirstArgDispatch());
        COSMethodSignature* signature = description->getMethodSignature();
        ASSERT_NE(signature, nullptr);
        EXPECT_EQ(texts(signature->getInputTypes()), std::vector<std::string> { expected[i].type });
        EXPECT_EQ(texts(signature->getOutputTypes()), std::vector<std::string> { expected[i].type });
        EXPECT_FALSE(signature->isVariableInputs());
    }
}

} // namespace
