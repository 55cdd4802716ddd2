// meta.event: its attribute properties read the event description behind a meta object and
// write a generic one while the defining class is being defined; a class's event lists hold
// these meta objects; its private constructor and its base class.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSGenericEvent.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/EventsPackage.h"
#include "meta/SchemaMemberClasses.h"
#include "tests/classes/NameTexts.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using tesk::test::texts;
using testsupport::expectError;
using Texts = std::vector<std::string>;

using metatest::get;
using metatest::readFlag;
using metatest::release;

COSClassI* metaEvent()
{
    return COSClassI::igetClass(getSchemaEventClassID(), false);
}

// Only the system reaches every set; which are refused is the class's own answer.
void set(COSInterface* meta, const char* attribute, COSValue value)
{
    metatest::set(meta, attribute, value, COSGetSystemClient());
}

ExtendedMemberAccess readAccess(COSInterface* meta, const char* attribute)
{
    const COSValue value = get(meta, attribute);
    const ExtendedMemberAccess read = *pointerValue<const ExtendedMemberAccess*>(value);
    release(meta, attribute, value);
    return read;
}

void expectSetRefused(COSInterface* meta, const char* attribute, COSValue value)
{
    SCOPED_TRACE(attribute);
    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
        "Setting the '" + std::string(attribute) + "' property of the 'meta.event' class is not allowed.",
        [&] { set(meta, attribute, value); });
}

/// The meta object of the class's event of that name.
COSInterfacePtr eventMeta(COSClassI* cls, const char* name)
{
    return cls->getEvent(COSNameID(name));
}

// "Ping" is generic and so editable while its class is defined; "Plain", from plain values, is not.
void addEvents(COSClass* cls)
{
    cls->addEvent(COSGenericEvent::createNewGenericEvent(COSString("Ping"), getEventsEventDataClassID()));
    cls->addEvent(COSNameID("Plain"), kProtectedAccess, kPrivateAccess, getEventsEventDataClassID(),
        "plain one", nullptr);
}

class MetaEventClassTest : public metatest::MetaObjectTest { };

TEST_F(MetaEventClassTest, ListsItsPropertiesInOrderThenItsConstructorAndBase)
{
    const MemberAccess pub = kPublicAccess, priv = kPrivateAccess;
    const std::vector<metatest::PropertyRow> rows = {
        { "Name", "string", pub, priv, 3012 },
        { "Description", "string", pub, pub, 3012 },
        { "DetailedDescription", "string", pub, pub, 3012 },
        { "Hidden", "logical scalar", pub, pub, 3012 },
        { "NotifyAccess", "ExtendedMemberAccess", pub, pub, 3012 },
        { "ListenAccess", "ExtendedMemberAccess", pub, pub, 3012 },
        { "DefiningClass", "meta.class", pub, priv, 11140 },
    };
    for (const COSPropInfo* p : metatest::expectPropertyRows(metaEvent(), rows))
        EXPECT_EQ(p->getDescription(), nullptr) << p->getName();

    metatest::expectPrivateConstructor(metaEvent(), "event");
    EXPECT_EQ(texts(metaEvent()->getSuperclasses()), (Texts { "meta.MetaData" }));
    EXPECT_TRUE(metaEvent()->isDerivedFrom(COSNameID("dovrik.mixin.Heterogeneous")));
    metatest::expectOneSharedDataWord(metaEvent());
}

TEST_F(MetaEventClassTest, ReadsTheEventBehindItsMetaObject)
{
    COSClassI* owner = metatest::defineClass("Owner", &addEvents);
    ASSERT_NE(owner, nullptr);
    COSInterfacePtr plain = eventMeta(owner, "Plain");
    ASSERT_TRUE(plain);

    // The levels as given, with no class listed in either set.
    const ExtendedMemberAccess notify = readAccess(plain, "NotifyAccess");
    EXPECT_EQ(notify.access, kProtectedAccess);
    EXPECT_TRUE(notify.grantedClasses.empty());
    EXPECT_TRUE(notify.otherClasses.empty());
    EXPECT_EQ(readAccess(plain, "ListenAccess"), ExtendedMemberAccess(kPrivateAccess));
    EXPECT_FALSE(readFlag(plain, "Hidden"));

    struct Text {
        const char* attribute;
        const char* expected;
    };
    for (const Text& t : { Text { "Name", "Plain" }, Text { "Description", "plain one" },
             Text { "DetailedDescription", nullptr } }) {
        SCOPED_TRACE(t.attribute);
        const COSValue value = get(plain, t.attribute);
        if (t.expected)
            EXPECT_STREQ(pointerValue<const char*>(value), t.expected);
        else
            EXPECT_EQ(pointerValue<const char*>(value), nullptr);
        release(plain, t.attribute, value);
    }

    const COSValue definer = get(plain, "DefiningClass");
    EXPECT_EQ(cosiToClass(cosiGetArrayElement(pointerValue<vqArray_tag*>(definer), 0)), owner);
    release(plain, "DefiningClass", definer);
}

TEST_F(MetaEventClassTest, AttributesSetWhileTheClassIsDefinedChangeAGenericEventOnly)
{
    metatest::defineClass("Owner", &addEvents, [](COSClassI* cls) {
        COSInterfacePtr plain = metatest::lastMemberMeta(cls, getSchemaEventListClassID());
        ASSERT_STREQ(cosiToEvent(plain)->getName(), "Plain");
        COSInterfacePtr ping = plain->getLeft();
        COSEventInfo* e = cosiToEvent(ping);
        ASSERT_NE(e, nullptr);
        ASSERT_STREQ(e->getName(), "Ping");

        for (bool hidden : { true, false }) {
            set(ping, "Hidden", COSValue::fromBool(hidden));
            EXPECT_EQ(e->isVisible(), !hidden);
            EXPECT_EQ(readFlag(ping, "Hidden"), hidden);
        }
        set(ping, "Description", COSValue("pings"));
        set(ping, "DetailedDescription", COSValue("now and then"));
        EXPECT_STREQ(e->getDescription(), "pings");
        EXPECT_STREQ(e->getDetailedDescription(), "now and then");

        // Each access is written whole, class sets included, and read back as a copy.
        ExtendedMemberAccess granted(kListedClassesAccess);
        granted.grantedClasses.insert(COSNameID("Friend"));
        granted.otherClasses.insert(COSNameID("Other"));
        set(ping, "NotifyAccess", COSValue(&granted));
        EXPECT_EQ(e->getExtendedSendAccess(), granted);
        EXPECT_EQ(e->getExtendedListenAccess(), ExtendedMemberAccess(kPublicAccess));
        ExtendedMemberAccess level(kProtectedAccess);
        set(ping, "ListenAccess", COSValue(&level));
        EXPECT_EQ(readAccess(ping, "ListenAccess"), level);
        EXPECT_EQ(readAccess(ping, "NotifyAccess"), granted);

        expectSetRefused(ping, "Name", COSValue("Pong"));
        EXPECT_STREQ(e->getName(), "Ping");

        // Not generic: refused even now, and unchanged.
        const COSEventInfo* p = cosiToEvent(plain);
        expectSetRefused(plain, "ListenAccess", COSValue(&level));
        expectSetRefused(plain, "Hidden", COSValue::fromBool(true));
        expectSetRefused(plain, "Description", COSValue("changed"));
        EXPECT_EQ(p->getExtendedListenAccess(), ExtendedMemberAccess(kPrivateAccess));
        EXPECT_TRUE(p->isVisible());
        EXPECT_STREQ(p->getDescription(), "plain one");
    });
}

TEST_F(MetaEventClassTest, EveryWriteIsRefusedOnceTheClassIsComplete)
{
    COSClassI* owner = metatest::defineClass("Owner", &addEvents);
    ASSERT_NE(owner, nullptr);
    COSInterfacePtr ping = eventMeta(owner, "Ping");
    const COSEventInfo* e = cosiToEvent(ping);
    ASSERT_NE(e, nullptr);
    ExtendedMemberAccess level(kPrivateAccess);
    expectSetRefused(ping, "Description", COSValue("changed"));
    expectSetRefused(ping, "DetailedDescription", COSValue("changed"));
    expectSetRefused(ping, "Hidden", COSValue::fromBool(true));
    expectSetRefused(ping, "NotifyAccess", COSValue(&level));
    expectSetRefused(ping, "ListenAccess", COSValue(&level));
    EXPECT_EQ(e->getDescription(), nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->getExtendedSendAccess(), ExtendedMemberAccess(kPublicAccess));
    EXPECT_EQ(e->getExtendedListenAccess(), ExtendedMemberAccess(kPublicAccess));
    // The defining class is ignored, not refused.
    set(ping, "DefiningClass", COSValue());
}

TEST_F(MetaEventClassTest, AMetaObjectWithoutDataIsAnInvalidHandle)
{
    COSInterfacePtr meta = metatest::metaObjectWithoutData(getSchemaEventClassID());
    for (const char* attribute :
        { "Name", "Description", "DetailedDescription", "Hidden", "NotifyAccess", "ListenAccess" }) {
        SCOPED_TRACE(attribute);
        expectError<InvalidHandleMsgException>(
            "DOVRIK:class:InvalidHandle", "Invalid or deleted object.", [&] { get(meta, attribute); });
    }
    // Under no class, there is no class to define it.
    const COSValue definer = get(meta, "DefiningClass");
    EXPECT_TRUE(definer.isZero());
    release(meta, "DefiningClass", definer);

    // "Hidden" edits without reading first: no description is one that cannot be edited.
    expectSetRefused(meta, "Hidden", COSValue::fromBool(true));
    expectSetRefused(meta, "Name", COSValue("named"));
    ExtendedMemberAccess level(kPrivateAccess);
    struct Write {
        const char* attribute;
        COSValue value;
    };
    for (const Write& w : { Write { "Description", COSValue("text") },
             Write { "NotifyAccess", COSValue(&level) }, Write { "ListenAccess", COSValue(&level) } }) {
        SCOPED_TRACE(w.attribute);
        expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
            [&] { set(meta, w.attribute, w.value); });
    }
}

/// The names of the events whose meta objects an n-by-1 meta.event array holds.
Texts eventNames(const vqArray_tag* list)
{
    EXPECT_EQ(vqGetN(list), 1u);
    EXPECT_TRUE(vqIsA(list, "meta.event"));
    Texts names;
    for (std::size_t i = 0; i < vqGetNumberOfElements(list); ++i)
        names.emplace_back(cosiToEvent(omGetArrayElement(list, i))->getName());
    return names;
}

TEST_F(MetaEventClassTest, AClassListsItsEventsThroughItsMetaObject)
{
    COSClassI* owner = metatest::defineClass("Owner", &addEvents);
    ASSERT_NE(owner, nullptr);
    COSInterface* classMeta = owner->getMetaObject();
    const long live = vqsim::liveArrays();

    const COSValue listValue = get(classMeta, "EventList");
    const auto* list = pointerValue<const vqArray_tag*>(listValue);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(eventNames(list), (Texts { "Ping", "Plain" }));
    EXPECT_EQ(omGetArrayElement(list, 0), eventMeta(owner, "Ping"));
    release(classMeta, "EventList", listValue);

    const COSValue cellValue = get(classMeta, "Events", COSGetSystemClient());
    const auto* cell = pointerValue<const vqArray_tag*>(cellValue);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->classID(), vqCellClass);
    ASSERT_EQ(vqGetNumberOfElements(cell), 2u);
    EXPECT_EQ(vqGetN(cell), 1u);
    EXPECT_EQ(eventNames(vqGetCell(cell, 1)), (Texts { "Plain" }));
    release(classMeta, "Events", cellValue);
    EXPECT_EQ(vqsim::liveArrays(), live) << "every list read was given back";
}

TEST_F(MetaEventClassTest, RunningOutOfMemoryWhileAddingTheMembersLeavesNothingHalfMade)
{
    metatest::sweepMetaClassMembers<SchemaEvent>("EventLike",
        [](COSClassI* cls) { return static_cast<bool>(cls->getProperty(COSNameID("DefiningClass"))); });
}

} // namespace
} // namespace tesk
