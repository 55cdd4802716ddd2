// meta.property after start-up: it reaches handle through meta.MetaData, which its own build
// builds, takes the heterogeneous mixin late through meta.MetaData, and its tables and its
// instances' layout come through that update whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/TestDataType.h"
#include "tests/classes/NameTexts.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using tesk::test::texts;
using Texts = std::vector<std::string>;

constexpr const char* kMixin = "dovrik.mixin.Heterogeneous";

COSClassI* propertyClass()
{
    return COSClassI::igetClass(getSchemaPropertyClassID(), false);
}

using metatest::definersOf;

class MetaPropertyStartupTest : public testsupport::RegistryTest { };

TEST_F(MetaPropertyStartupTest, ReachesHandleAndTheMixinThroughMetaDataInOneDataBlock)
{
    COSClassI* cls = propertyClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->isInitialized());
    EXPECT_EQ((Texts { "meta.MetaData" }), texts(cls->getSuperclasses()));
    EXPECT_EQ(
        (Texts { "meta.property", "meta.MetaData", "handle", kMixin }), texts(cls->getComponentClasses()));
    EXPECT_TRUE(cls->isDerivedFrom(COSNameID("handle")));
    EXPECT_TRUE(cls->isDerivedFrom(COSNameID(kMixin)));
    EXPECT_EQ((Texts { "meta.MetaData", "meta.property" }), texts(cls->getHeterogeneousSuperclasses()));

    metatest::expectOneSharedDataWord(cls);
}

TEST_F(MetaPropertyStartupTest, ItsTablesAreWholeAfterTheMixinsUpdate)
{
    COSClassI* cls = propertyClass();
    ASSERT_NE(cls, nullptr);

    // The private constructor is the class's own; meta.MetaData's sealed forms answer before
    // handle's and the mixin's, which are overridden, not kept beside them.
    COSMethodList* constructors = cls->getConstructor();
    ASSERT_NE(constructors, nullptr);
    COSIterator it = constructors->getMethods();
    ASSERT_TRUE(it.hasMoreElements());
    const COSMethodInfo* constructor = cosiToMethod(it.nextElement());
    ASSERT_NE(constructor, nullptr);
    EXPECT_STREQ(constructor->getName(), "property");
    EXPECT_EQ(constructor->getMemberAccess(), kPrivateAccess);
    EXPECT_FALSE(it.hasMoreElements());

    struct Row {
        const char* method;
        Texts definers;
    };
    const Row rows[] = {
        { "isvalid", { "meta.MetaData" } },
        { "getDefaultScalarElement", { "meta.MetaData" } },
        { "findprop", { "meta.MetaData" } },
        { "addlistener", { "meta.MetaData", "meta.MetaData", "meta.MetaData", "meta.MetaData" } },
        { "cat", { kMixin } },
        { "horzcat", { kMixin } },
        { "disp", { "meta.property" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        EXPECT_EQ(row.definers, definersOf(cls, row.method));
    }

    for (const char* event : { "PreGet", "PreSet", "PostGet", "PostSet" })
        EXPECT_TRUE(cls->getEvent(COSNameID(event))) << event;
    // Every property the definition added is in the rebuilt table.
    for (COSInterface* member = cls->getPropertyList()->getFirstDown(); member; member = member->getRight()) {
        const COSPropInfo* property = cosiToProp(member);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(static_cast<COSInterface*>(cls->getProperty(COSNameID(property->getName()))), member)
            << property->getName();
    }
}

void addOneProperty(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addProperty(COSGenericProp::createNewGenericProp(COSString("Level"), COSNameID("w"), COSNameID()));
}

TEST_F(MetaPropertyStartupTest, AMetaObjectMadeLaterHoldsItsDescriptionInItsOneWord)
{
    COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
    COSGenericClass::createNewGenericClass(COSString("Tank"), &addOneProperty);
    COSClassI* tank = COSClassI::igetClass(COSNameID("Tank"), false);
    ASSERT_NE(tank, nullptr);
    tank->checkClass(true);

    COSInterfacePtr meta = tank->getProperty(COSNameID("Level"));
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->getClass(), propertyClass());
    const COSPropInfo* property = cosiToProp(meta);
    ASSERT_NE(property, nullptr);
    EXPECT_STREQ(property->getName(), "Level");
    // The word is the description whichever superclass asks: no block of meta.MetaData beside it
    // (under the leak check, one would be left over once the class goes).
    EXPECT_EQ(meta->getData(COSNameID("meta.MetaData")), property);
    EXPECT_EQ(cosiClassOfMember(meta), tank);
}

} // namespace
} // namespace tesk
