// The heterogeneous mixin: registered once at start-up in "dovrik.mixin", its
// attributes and four methods, and meta.MetaData as the root of a hierarchy.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClassInfo.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSPackage.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/StartupRoutines.h"
#include "tests/classes/NameTexts.h"
#include "tests/support/GlobalRegistrations.h"

namespace {

using namespace tesk;

// One constant serves as the lookup key and as the expected output type text, so a rename has to
// be made in one place only.
const char* const kMixin = "dovrik.mixin.Heterogeneous";

using tesk::test::texts;

class HeterogeneousClassTest : public testsupport::RegistryTest {
protected:
    // Looks the class up afresh on each call instead of keeping a pointer, which is what lets the
    // first test compare the class from before and after a second registration.
    static COSClassI* mixin() { return COSClassI::igetClass(COSNameID(kMixin), false); }

    /// The one definition the mixin gives the name.
    static COSMethodInfo* method(const char* name)
    {
        COSIterator it = mixin()->getMethod(COSNameID(name))->getMethods();
        // A name without definitions gives null; the caller asserts on that before it reads any
        // attribute.
        if (!it.hasMoreElements())
            return nullptr;
        COSMethodInfo* description = cosiToMethod(it.nextElement());
        // Once the first definition is taken the iterator must be used up. A second definition of
        // the same name fails the test here, but the first is still returned so that its
        // attributes get checked as well.
        EXPECT_FALSE(it.hasMoreElements()) << name;
        return description;
    }
};

TEST_F(HeterogeneousClassTest, RegisteredOnceAsAnAbstractMixinInItsPackage)
{
    COSClassI* cls = mixin();
    ASSERT_NE(cls, nullptr);
    // Registering again must change nothing: the lookup has to answer the very pointer taken
    // before this call, not an equal class built anew.
    registerHeterogeneousClass();
    EXPECT_EQ(mixin(), cls);

    EXPECT_STREQ(cls->getName(), "Heterogeneous");
    EXPECT_STREQ(cls->getDescription(), "Enable heterogeneous array formation");
    ASSERT_NE(cls->getPackage(), nullptr);
    EXPECT_STREQ(cls->getPackage()->getPackageID().getText(), "dovrik.mixin");
    COSClassInfo* info = cls->getInfo();
    EXPECT_TRUE(info->isAbstract());
    EXPECT_FALSE(info->isHandleClass());
    EXPECT_TRUE(info->isHandleCompatible());
    EXPECT_FALSE(info->isConstructedOnLoad());
    EXPECT_TRUE(info->usesRootRecords());
    // An abstract class makes no objects, and asking for one answers null instead of raising.
    EXPECT_EQ(info->allocateInstance(nullptr), nullptr);
    // The mixin is in no hierarchy of its own.
    EXPECT_TRUE(cls->getHeterogeneousSuperclasses().empty());
}

TEST_F(HeterogeneousClassTest, FourMethodsWithTheirAttributesAndSignatures)
{
    const struct {
        const char* name;
        const char* description;
        // Leading input types in order. For cat the double is the dimension and comes before the
        // two pieces; an empty list means the method takes no inputs.
        std::vector<std::string> inputs;
        // True where further pieces may follow the listed inputs, so horzcat lists two types and
        // still takes more.
        bool variableInputs;
        MemberAccess access;
        bool isStatic;
        bool sealed;
    } expected[] = {
        { "cat", "Heterogeneous concatenation", { "double", "any", "any" }, true, kPublicAccess, false,
            true },
        { "vertcat", "Heterogeneous vertical concatenation", { "any", "any" }, true, kPublicAccess, false,
            true },
        { "horzcat", "Heterogeneous horizontal concatenation", { "any", "any" }, true, kPublicAccess, false,
            true },
        // Not sealed: a hierarchy with an abstract root supplies its own.
        { "getDefaultScalarElement", "Return default scalar element for array expansion", {}, false,
            kProtectedAccess, true, false },
    };
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.name);
        COSMethodInfo* description = method(entry.name);
        // Fatal, because the checks below read through the pointer.
        ASSERT_NE(description, nullptr);
        EXPECT_STREQ(description->getDescription(), entry.description);
        EXPECT_STREQ(description->getDetailedDescription(), "Heterogeneous array method");
        EXPECT_EQ(description->getMemberAccess(), entry.access);
        EXPECT_EQ(description->isStatic(), entry.isStatic);
        EXPECT_EQ(description->isSealed(), entry.sealed);
        EXPECT_FALSE(description->isAbstract());
        EXPECT_FALSE(description->isFirstArgDispatch());
        EXPECT_TRUE(description->doesMethodOverrideAllSignatures());
        COSMethodSignature* signature = description->getMethodSignature();
        ASSERT_NE(signature, nullptr);
        EXPECT_EQ(texts(signature->getInputTypes()), entry.inputs);
        EXPECT_EQ(signature->isVariableInputs(), entry.variableInputs);
        // Each of the four declares a single output, typed as the mixin itself and not as a
        // concrete class.
        EXPECT_EQ(texts(signature->getOutputTypes()), std::vector<std::string> { kMixin });
    }
}

TEST_F(HeterogeneousClassTest, MetaDataIsTheRootOfAHierarchy)
{
    COSClassI* metaData = COSClassI::igetClass(COSNameID("meta.MetaData"), false);
    ASSERT_NE(metaData, nullptr);
    EXPECT_TRUE(metaData->isDerivedFrom(COSNameID(kMixin)));
    std::vector<std::string> superclasses = texts(metaData->getSuperclasses());
    // The elements are std::string, so the search compares the text of kMixin and not its address.
    EXPECT_NE(std::find(superclasses.begin(), superclasses.end(), kMixin), superclasses.end());
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(metaData->getHeterogeneousSuperclasses().size(), 1u);
    // A class that takes the mixin directly is its own root, so the list holds the class itself,
    // whereas the mixin's own list is empty.
    EXPECT_STREQ(metaData->getHeterogeneousSuperclasses()[0].getText(), "meta.MetaData");
}

} // namespace
