// meta.EnumeratedValue: built when the first enumeration member needs a meta object; its name
// and descriptions read the member behind a meta object, and only the descriptions can be
// written, while the class is being defined.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSContext.h>
#include <tesk/COSEnumInfo.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericEnum.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/SchemaMemberClasses.h"
#include "tests/classes/NameTexts.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/NewProcess.h"

namespace tesk {
namespace {

using tesk::test::texts;
using testsupport::expectError;
using Texts = std::vector<std::string>;

COSClassI* metaEnumeratedValue()
{
    return COSClassI::igetClass(getSchemaEnumerationClassID(), false);
}

std::string read(COSInterfacePtr meta, const char* attribute)
{
    const COSValue value = metatest::get(meta, attribute);
    const char* text = pointerValue<const char*>(value);
    metatest::release(meta, attribute, value);
    return text ? text : "<null>";
}

void set(COSInterfacePtr meta, const char* attribute, const char* text)
{
    metatest::set(meta, attribute, COSValue(text), COSGetSystemClient());
}

void expectRefused(COSInterfacePtr meta, const char* attribute)
{
    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
        "Setting the '" + std::string(attribute)
            + "' property of the 'meta.EnumeratedValue' class is not allowed.",
        [&] { set(meta, attribute, "changed"); });
}

void addColours(COSClass* cls)
{
    for (const char* name : { "Red", "Green" })
        cls->addEnumeration(COSGenericEnum::createNewGenericEnum(COSString(name)));
}

TEST(MetaEnumeratedValueStartup, IsBuiltWhenTheFirstMemberNeedsAMetaObject)
{
    testsupport::inNewProcess([] {
        COSContext::getThreadContext();
        COSClassI* cls = metaEnumeratedValue();
        ASSERT_NE(cls, nullptr);
        EXPECT_FALSE(cls->isInitialized());
        metatest::defineClass("Colour", &addColours);
        EXPECT_TRUE(cls->isInitialized());
        EXPECT_TRUE(cls->getProperty(COSNameID("Name")));
    });
}

class MetaEnumeratedValueTest : public metatest::MetaObjectTest { };

TEST_F(MetaEnumeratedValueTest, HasItsNameAndDescriptionsThenItsConstructorAndBase)
{
    metatest::defineClass("Colour", &addColours);
    COSClassI* cls = metaEnumeratedValue();
    const std::vector<metatest::PropertyRow> rows
        = { { "Name", "string", kPublicAccess, kPrivateAccess, 3012 },
              { "Description", "string", kPublicAccess, kPublicAccess, 3012 },
              { "DetailedDescription", "string", kPublicAccess, kPublicAccess, 3012 } };
    for (const COSPropInfo* p : metatest::expectPropertyRows(cls, rows))
        EXPECT_EQ(p->getDescription(), nullptr) << p->getName();

    metatest::expectPrivateConstructor(cls, "EnumeratedValue");
    EXPECT_EQ(texts(cls->getSuperclasses()), (Texts { "meta.MetaData" }));
    EXPECT_TRUE(cls->isDerivedFrom(COSNameID("handle")));
}

TEST_F(MetaEnumeratedValueTest, DescriptionsAreWrittenWhileTheClassIsDefinedAndTheNameNever)
{
    COSClassI* colour = metatest::defineClass("Colour", &addColours, [](COSClassI* cls) {
        COSInterfacePtr meta = metatest::lastMemberMeta(cls, getSchemaEnumerationListClassID());
        const COSEnumInfo* member = cosiToEnum(meta);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(read(meta, "Name"), "Green");
        EXPECT_EQ(read(meta, "Description"), "<null>");
        set(meta, "Description", "like grass");
        set(meta, "DetailedDescription", "like young grass");
        EXPECT_STREQ(member->getDescription(), "like grass");
        EXPECT_EQ(read(meta, "DetailedDescription"), "like young grass");
        expectRefused(meta, "Name");
        EXPECT_STREQ(member->getName(), "Green");
    });
    ASSERT_NE(colour, nullptr);

    COSInterfacePtr green = colour->getEnumeration(COSNameID("Green"));
    ASSERT_TRUE(green);
    for (const char* attribute : { "Name", "Description", "DetailedDescription" }) {
        SCOPED_TRACE(attribute);
        expectRefused(green, attribute);
    }
    EXPECT_EQ(read(green, "Name"), "Green");
    EXPECT_EQ(read(green, "Description"), "like grass");
    EXPECT_EQ(read(colour->getEnumeration(COSNameID("Red")), "Name"), "Red");
}

/// A member described by the library itself: nothing to edit.
class FixedMember final : public COSEnumInfo {
public:
    const char* getName() const override { return "Fixed"; }
    vqArray_tag* getValue() override { return nullptr; }
    bool isDestructible() const override { return true; }
};

TEST_F(MetaEnumeratedValueTest, AMemberThatIsNotGenericRefusesEveryWrite)
{
    metatest::defineClass(
        "Fixture", [](COSClass* cls) { cls->addEnumeration(new FixedMember); },
        [](COSClassI* cls) {
            COSInterfacePtr meta = metatest::lastMemberMeta(cls, getSchemaEnumerationListClassID());
            for (const char* attribute : { "Name", "Description", "DetailedDescription" }) {
                SCOPED_TRACE(attribute);
                expectRefused(meta, attribute);
            }
            EXPECT_EQ(read(meta, "Name"), "Fixed");
        });
}

TEST_F(MetaEnumeratedValueTest, AMetaObjectWithoutDataIsAnInvalidHandle)
{
    metatest::defineClass("Colour", &addColours);
    COSClassI* cls = metaEnumeratedValue();
    COSInterfacePtr meta = cls->getInstanceInterface();
    cls->allocateInstance(meta);
    for (const char* attribute : { "Name", "Description", "DetailedDescription" }) {
        SCOPED_TRACE(attribute);
        expectError<InvalidHandleMsgException>(
            "DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] { read(meta, attribute); });
    }
    expectRefused(meta, "Name");
    expectError<InvalidHandleMsgException>(
        "DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] { set(meta, "Description", "x"); });
}

TEST_F(MetaEnumeratedValueTest, RunningOutOfMemoryWhileAddingTheMembersLeavesNothingHalfMade)
{
    metatest::sweepMetaClassMembers<SchemaEnumeration>("EnumeratedLike",
        [](COSClassI* cls) { return static_cast<bool>(cls->getProperty(COSNameID("DetailedDescription"))); });
}

} // namespace
} // namespace tesk
