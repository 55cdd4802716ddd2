// The meta-classes completed at start-up under meta.MetaData: each reaches handle through it,
// takes the heterogeneous mixin late through it, keeps its tables whole through that update,
// and its objects, made before or after, hold their description in their one word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSPropInfo.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classes/NameTexts.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using tesk::test::texts;
using Texts = std::vector<std::string>;

constexpr const char* kMixin = "dovrik.mixin.Heterogeneous";

struct MetaClassRow {
    const char* id;
    const char* constructor;
};

const MetaClassRow kMetaClasses[] = { { "meta.method", "method" }, { "meta.class", "class" } };

using metatest::definersOf;

class MetaClassStartupTest : public testsupport::RegistryTest { };

TEST_F(MetaClassStartupTest, EachReachesHandleAndTheMixinThroughMetaDataInOneDataBlock)
{
    for (const MetaClassRow& row : kMetaClasses) {
        SCOPED_TRACE(row.id);
        COSClassI* cls = COSClassI::igetClass(COSNameID(row.id), false);
        ASSERT_NE(cls, nullptr);
        EXPECT_TRUE(cls->isInitialized());
        EXPECT_EQ((Texts { "meta.MetaData" }), texts(cls->getSuperclasses()));
        EXPECT_EQ((Texts { row.id, "meta.MetaData", "handle", kMixin }), texts(cls->getComponentClasses()));
        EXPECT_TRUE(cls->isDerivedFrom(COSNameID(kMixin)));
        EXPECT_EQ((Texts { "meta.MetaData", row.id }), texts(cls->getHeterogeneousSuperclasses()));

        metatest::expectOneSharedDataWord(cls);
    }
}

TEST_F(MetaClassStartupTest, TheirTablesAreWholeAfterTheMixinsUpdate)
{
    for (const MetaClassRow& row : kMetaClasses) {
        SCOPED_TRACE(row.id);
        COSClassI* cls = COSClassI::igetClass(COSNameID(row.id), false);
        ASSERT_NE(cls, nullptr);
        COSIterator constructors = cls->getConstructor()->getMethods();
        ASSERT_TRUE(constructors.hasMoreElements());
        const COSMethodInfo* constructor = cosiToMethod(constructors.nextElement());
        ASSERT_NE(constructor, nullptr);
        EXPECT_STREQ(constructor->getName(), row.constructor);
        EXPECT_EQ(constructor->getMemberAccess(), kPrivateAccess);
        EXPECT_FALSE(constructors.hasMoreElements());

        EXPECT_EQ((Texts { "meta.MetaData" }), definersOf(cls, "isvalid"));
        EXPECT_EQ((Texts { kMixin }), definersOf(cls, "horzcat"));
        for (COSInterface* member = cls->getPropertyList()->getFirstDown(); member;
             member = member->getRight()) {
            const COSPropInfo* property = cosiToProp(member);
            ASSERT_NE(property, nullptr);
            EXPECT_EQ(static_cast<COSInterface*>(cls->getProperty(COSNameID(property->getName()))), member)
                << property->getName();
        }
    }
}

void addOneMethod(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addMethod(COSGenericMethod::createNewGenericMethod(
        COSString("pump"), COSMethodSignature::createMethodSignature(), nullptr));
}

TEST_F(MetaClassStartupTest, MethodMetaObjectsHoldTheirDescriptionInTheirOneWord)
{
    COSClassI* methodClass = COSClassI::igetClass(getSchemaMethodClassID(), false);
    COSGenericClass::createNewGenericClass(COSString("Tank"), &addOneMethod);
    COSClassI* tank = COSClassI::igetClass(COSNameID("Tank"), false);
    ASSERT_NE(tank, nullptr);
    tank->checkClass(true);

    // One made after start-up, and one made before meta.method took its base.
    struct Case {
        COSClassI* owner;
        const char* method;
    };
    for (const Case& c :
        { Case { tank, "pump" }, Case { COSClassI::igetClass(COSNameID("handle"), false), "isvalid" } }) {
        SCOPED_TRACE(c.method);
        ASSERT_NE(c.owner, nullptr);
        COSInterfacePtr meta = metatest::methodMeta(c.owner, c.method);
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->getClass(), methodClass);
        const COSMethodInfo* method = cosiToMethod(meta);
        ASSERT_NE(method, nullptr);
        EXPECT_STREQ(method->getName(), c.method);
        EXPECT_EQ(meta->getData(COSNameID("meta.MetaData")), method);
        EXPECT_EQ(cosiClassOfMember(meta), c.owner);
    }
}

TEST_F(MetaClassStartupTest, ClassMetaObjectsHoldTheirClassInTheirOneWord)
{
    COSClassI* classClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    COSGenericClass::createNewGenericClass(COSString("Tank"), &addOneMethod);
    COSClassI* tank = COSClassI::igetClass(COSNameID("Tank"), false);
    ASSERT_NE(tank, nullptr);
    tank->checkClass(true);

    // One made after start-up, and those made before meta.class took its base.
    for (const char* name : { "Tank", "handle", "meta.property", "meta.class" }) {
        SCOPED_TRACE(name);
        COSInterfacePtr meta = COSClassI::igetClassInterface(COSNameID(name), false);
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->getClass(), classClass);
        COSClassI* described = cosiToClass(meta);
        ASSERT_NE(described, nullptr);
        EXPECT_STREQ(described->getClassID().getText(), name);
        EXPECT_EQ(meta->getData(COSNameID("meta.MetaData")), described);
    }
}

} // namespace
} // namespace tesk
