// meta.property: its attribute properties read and write the property description behind a
// meta object while the defining class is being defined, and refuse once it is complete; its
// private constructor, its property events and its base class.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omCallMethod.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/SchemaMemberClasses.h"
#include "tests/classes/NameTexts.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using tesk::test::texts;
using testsupport::expectError;

// Looks the class up by its schema id on every call, so callers hold no pointer between tests.
COSClassI* metaProperty()
{
    return COSClassI::igetClass(getSchemaPropertyClassID(), false);
}

/// meta.property's own property of that name, as the road takes it.
COSInterfacePtr row(const char* name)
{
    return metaProperty()->getProperty(COSNameID(name));
}

// Turns a null text into a visible marker, since a std::string must not be built from a null
// pointer. Null and empty text therefore compare as different.
std::string textOf(const char* text)
{
    return text ? text : "<null>";
}

using metatest::get;
using metatest::readFlag;
using metatest::release;
using metatest::set;

/// Everything a write could change, as one text.
std::string describe(const COSPropInfo& p)
{
    std::ostringstream out;
    // Each answer prints as 0 or 1 with no separator, so the flags form one run of digits whose
    // positions follow the order of attributeAnswers.
    for (bool answer : metatest::attributeAnswers(p))
        out << answer;
    out << ' ' << textOf(p.getDescription()) << ' ' << textOf(p.getDetailedDescription()) << ' '
        << static_cast<int>(p.getMemberGetAccess()) << ' ' << static_cast<int>(p.getMemberSetAccess());
    // Descriptions of another type, such as one implemented in the library, simply leave this part
    // out. The functions print as pointer addresses, so moving to an array at another address
    // changes the text even if both arrays call the same target.
    if (const auto* generic = dynamic_cast<const COSGenericPropI*>(&p))
        out << ' ' << generic->getGetFunction() << ' ' << generic->getSetFunction();
    return out.str();
}

// Target for the function handles made below. The payload is the caller's int counter, which must
// outlive any call through the handle; inputs and outputs are ignored, so the tests may pass zero
// counts and null arrays.
void countCall(void* payload, int, vqArray_tag**, int, vqArray_tag**)
{
    ++*static_cast<int*>(payload);
}

const char* const kOwner = "Owner";

// Passed to defineClass as the step that adds members, giving the class a property "P" for the
// tests to look up.
void addP(COSClass* cls)
{
    metatest::addGenericProperty(cls, "P");
}

class MetaPropertyClassTest : public metatest::MetaObjectTest { };

TEST_F(MetaPropertyClassTest, ListsItsAttributePropertiesInOrder)
{
    const MemberAccess pub = kPublicAccess, priv = kPrivateAccess;
    // The two accesses in a row are get, then set. "Access" is the one row with a private get and
    // a public set, which is why the tests below write it but do not read it back.
    const std::vector<metatest::PropertyRow> rows = {
        { "Name", "string", pub, priv, 3012 },
        { "Description", "string", pub, pub, 3012 },
        { "DetailedDescription", "string", pub, pub, 3012 },
        { "GetAccess", "ExtendedMemberAccess", pub, pub, 3012 },
        { "SetAccess", "ExtendedMemberAccess", pub, pub, 3012 },
        { "Access", "ExtendedMemberAccess", priv, pub, 10272 },
        { "Dependent", "logical scalar", pub, pub, 3012 },
        { "Constant", "logical scalar", pub, pub, 3012 },
        { "Abstract", "logical scalar", pub, pub, 3012 },
        { "Transient", "logical scalar", pub, pub, 3012 },
        { "Hidden", "logical scalar", pub, pub, 3012 },
        { "GetObservable", "logical scalar", pub, pub, 3012 },
        { "SetObservable", "logical scalar", pub, pub, 3012 },
        { "AbortSet", "logical scalar", pub, pub, 3012 },
        { "GetMethod", "function_handle", pub, pub, 3044 },
        { "SetMethod", "function_handle", pub, pub, 3044 },
        { "HasDefault", "logical scalar", pub, pub, 3012 },
        { "DefaultValue", "any", pub, priv, 3054 },
        { "DefiningClass", "meta.class", pub, priv, 11140 },
        { "Visible", "logical scalar", pub, pub, 9156 },
        { "Static", "logical scalar", pub, pub, 9156 },
        { "Sealed", "logical scalar", pub, pub, 9156 },
    };
    for (const COSPropInfo* p : metatest::expectPropertyRows(metaProperty(), rows)) {
        SCOPED_TRACE(p->getName());
        // Going through textOf lets the null descriptions be compared as ordinary strings.
        // "DefaultValue" is the one row expected to carry a description.
        EXPECT_EQ(textOf(p->getDescription()),
            std::string(p->getName()) == "DefaultValue" ? "Property default value" : "<null>");
        EXPECT_TRUE(p->isDestructible());
    }
}

TEST_F(MetaPropertyClassTest, HasAPrivateConstructorFourPropertyEventsAndMetaDataAsItsBase)
{
    COSClassI* cls = metaProperty();
    metatest::expectPrivateConstructor(cls, "property");

    std::vector<std::string> events;
    for (COSIterator members = cls->getEvents(); members.hasMoreElements();) {
        const COSEventInfo* e = cosiToEvent(members.nextElement());
        // An assertion that ends the test here, because the lines below dereference the event.
        ASSERT_NE(e, nullptr);
        events.emplace_back(e->getName());
        SCOPED_TRACE(events.back());
        EXPECT_EQ(e->getSendAccess(), kPrivateAccess);
        EXPECT_EQ(e->getListenAccess(), kPublicAccess);
        EXPECT_STREQ(e->getEventDataClass().getText(), "event.PropertyEvent");
        EXPECT_EQ(e->getDescription(), nullptr);
        EXPECT_EQ(e->getDetailedDescription(), nullptr);
        EXPECT_TRUE(e->isVisible());
    }
    // Comparing the whole vector checks the names, their number and their order at once; an extra
    // or missing event fails too.
    EXPECT_EQ(events, (std::vector<std::string> { "PreGet", "PreSet", "PostGet", "PostSet" }));

    EXPECT_EQ(texts(cls->getSuperclasses()), (std::vector<std::string> { "meta.MetaData" }));
    // The list above holds nothing but the direct base, so "handle" has to be reached through
    // "meta.MetaData".
    EXPECT_TRUE(cls->isDerivedFrom(COSNameID("handle")));
}

TEST_F(MetaPropertyClassTest, CannotBeConstructedFromOutside)
{
    // The class is abstract, which the construct road checks before any constructor's access.
    expectError<AbstractClassMsgException>("DOVRIK:class:abstract",
        "Abstract classes cannot be instantiated.  Class 'meta.property' defines abstract methods and/or "
        "properties.",
        [] { omConstructObjectWithClient(getSchemaPropertyClassID(), 0, nullptr, COSGetPublicClient()); });
}

TEST_F(MetaPropertyClassTest, AttributesSetWhileTheClassIsDefinedChangeTheDescription)
{
    // The callback runs while the class is still being defined, the period in which its properties
    // accept writes. The same checks made after defineClass returned would meet refusals instead.
    metatest::defineClass(kOwner, &addP, [](COSClassI* cls) {
        COSInterfacePtr meta = metatest::lastPropertyMeta(cls);
        // Both names lead to one description: the test writes through the meta object and checks
        // through this pointer, so a write that reached some other copy would be noticed.
        COSPropInfo* p = cosiToProp(meta);
        ASSERT_NE(p, nullptr);

        // Pairs an attribute name with the query on the description that must give the same
        // answer. "Hidden" is not in the table because its answer is the opposite of isVisible.
        struct Flag {
            const char* attribute;
            bool (COSPropInfo::*query)() const;
        };
        const Flag flags[] = { { "Dependent", &COSPropInfo::isDependent },
            { "Constant", &COSPropInfo::isStatic }, { "Abstract", &COSPropInfo::isAbstract },
            { "Transient", &COSPropInfo::isTransient },
            { "GetObservable", &COSPropInfo::isListenerGetAllowed },
            { "SetObservable", &COSPropInfo::isListenerSetAllowed }, { "AbortSet", &COSPropInfo::isAbortSet },
            { "HasDefault", &COSPropInfo::isInitAllowed }, { "Visible", &COSPropInfo::isVisible },
            { "Static", &COSPropInfo::isStatic }, { "Sealed", &COSPropInfo::isSealed } };
        for (const Flag& flag : flags) {
            SCOPED_TRACE(flag.attribute);
            const bool before = (p->*flag.query)();
            // Writes the opposite value first and the original second, so both writes are real
            // changes and the flag ends as it began. With before false, the writes are true, then
            // false. The checks of "Hidden" after the loop count on visibility having been
            // restored.
            for (bool value : { !before, before }) {
                set(meta, flag.attribute, COSValue::fromBool(value));
                EXPECT_EQ((p->*flag.query)(), value);
                EXPECT_EQ(readFlag(meta, flag.attribute), value);
            }
        }

        // "Hidden" is visibility negated; "Constant" and "Static" are one attribute.
        EXPECT_FALSE(readFlag(meta, "Hidden"));
        set(meta, "Hidden", COSValue::fromBool(true));
        EXPECT_FALSE(p->isVisible());
        EXPECT_TRUE(readFlag(meta, "Hidden"));
        EXPECT_FALSE(readFlag(meta, "Visible"));
        set(meta, "Hidden", COSValue::fromBool(false));
        EXPECT_TRUE(p->isVisible());
        set(meta, "Constant", COSValue::fromBool(true));
        // Written under one name and read under the other; the clearing below goes the opposite
        // way, so both directions of the pairing are covered.
        EXPECT_TRUE(readFlag(meta, "Static"));
        set(meta, "Static", COSValue::fromBool(false));
        EXPECT_FALSE(readFlag(meta, "Constant"));

        set(meta, "Description", COSValue("what P holds"));
        set(meta, "DetailedDescription", COSValue("all of it"));
        EXPECT_STREQ(p->getDescription(), "what P holds");
        EXPECT_STREQ(p->getDetailedDescription(), "all of it");
        const COSValue description = get(meta, "Description");
        EXPECT_STREQ(pointerValue<const char*>(description), "what P holds");
        // Given back after its text has been compared, since the value points at text rather than
        // holding it.
        release(meta, "Description", description);

        // Each read of an access is a record of its own, given back by release.
        ExtendedMemberAccess protectedOnly(kProtectedAccess);
        // With a class in the list as well as a base access, the comparisons below show that the
        // whole record is carried over, not just its access level.
        protectedOnly.otherClasses.insert(COSNameID("Friend"));
        set(meta, "GetAccess", COSValue(&protectedOnly));
        EXPECT_EQ(p->getExtendedGetAccess(), protectedOnly);
        const COSValue first = get(meta, "GetAccess");
        const COSValue second = get(meta, "GetAccess");
        // Must stop the callback when it fails: with one shared record, the two releases below
        // would give the same record back twice.
        ASSERT_NE(pointerValue<ExtendedMemberAccess*>(first), pointerValue<ExtendedMemberAccess*>(second));
        EXPECT_EQ(*pointerValue<ExtendedMemberAccess*>(first), protectedOnly);
        EXPECT_EQ(*pointerValue<ExtendedMemberAccess*>(second), protectedOnly);
        release(meta, "GetAccess", first);
        release(meta, "GetAccess", second);
        // The description itself keeps its get access from being immutable.
        ExtendedMemberAccess immutable(kImmutableAccess);
        expectError<GetAccessSetToImmutableMsgException>("DOVRIK:class:GetAccessSetToImmutable",
            "GetAccess cannot be 'immutable'.", [&] { set(meta, "GetAccess", COSValue(&immutable)); });
        // The refused write must leave the earlier record whole, including the "Friend" entry.
        EXPECT_EQ(p->getExtendedGetAccess(), protectedOnly);
        set(meta, "SetAccess", COSValue(&immutable));
        // The very record just refused for the get access is accepted here, so the refusal depends
        // on the attribute and not on the value.
        EXPECT_EQ(p->getMemberSetAccess(), kImmutableAccess);
        // "Access" writes both; immutable is for the set access alone.
        ExtendedMemberAccess privateOnly(kPrivateAccess);
        set(meta, "Access", COSValue(&privateOnly));
        EXPECT_EQ(p->getMemberGetAccess(), kPrivateAccess);
        EXPECT_EQ(p->getMemberSetAccess(), kPrivateAccess);
        expectError<AccessSetToImmutableMsgException>("DOVRIK:class:AccessSetToImmutable",
            "The Access attribute cannot be set to 'immutable'; only SetAccess can.",
            [&] { set(meta, "Access", COSValue(&immutable)); });
        // Both accesses are checked again, because a write that stored one of them before refusing
        // the other would leave the pair half changed.
        EXPECT_EQ(p->getMemberGetAccess(), kPrivateAccess);
        EXPECT_EQ(p->getMemberSetAccess(), kPrivateAccess);

        // The name is the property's own, whoever asks.
        const COSValue name = get(meta, "Name");
        EXPECT_STREQ(pointerValue<const char*>(name), "P");
        release(meta, "Name", name);
        // Asks as the system client, so the refusal cannot be put down to the private set access
        // of "Name".
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            "Setting the 'Name' property of the 'meta.property' class is not allowed.",
            [&] { set(meta, "Name", COSValue("Q"), COSGetSystemClient()); });
        EXPECT_STREQ(p->getName(), "P");
        // Drops whatever warnings the writes above left recorded, so that a later comparison of
        // the warning list does not pick them up.
        vqsim::clearWarnings();
    });
}

/// The writable attributes, and "Name", which no set may write.
const char* const kWritten[] = { "Name", "Description", "DetailedDescription", "GetAccess", "SetAccess",
    "Access", "Dependent", "Constant", "Abstract", "Transient", "Hidden", "GetObservable", "SetObservable",
    "AbortSet", "GetMethod", "SetMethod", "HasDefault", "Visible", "Static", "Sealed" };

/// Writes each of those attributes with a value it does not hold, as the system, and expects
/// each refused with nothing changed; the old names warn first, naming the class.
void expectEveryWriteRefused(COSInterfacePtr meta, const std::string& className)
{
    // One expected list per old name, in the order "Visible", "Static", "Sealed"; the index worked
    // out in the loop relies on this order.
    const std::vector<vqsim::Warning> warnings[] = {
        { { "DOVRIK:class:PropVisible",
            "The property attribute 'Visible' of class '" + className
                + "' is no longer supported; use 'Hidden'." } },
        { { "DOVRIK:class:PropStatic",
            "The property attribute 'Static' of class '" + className
                + "' is no longer supported; use 'Constant'." } },
        { { "DOVRIK:class:PropSealed",
            "The property attribute 'Sealed' of class '" + className + "' is no longer supported." } },
    };
    ExtendedMemberAccess record(kProtectedAccess);
    int calls = 0;
    vqArray_tag* handle = vqCreateFunctionHandle(&countCall, &calls, nullptr, nullptr);
    const COSPropInfo* p = cosiToProp(meta);
    ASSERT_NE(p, nullptr);
    // Taken before the first write and compared after the last, so a change made by any of the
    // refused writes shows up at the end.
    const std::string before = describe(*p);
    for (const char* attribute : kWritten) {
        SCOPED_TRACE(attribute);
        // The type comes from meta.property's own property of that name, so the value chosen next
        // has a fitting type and the refusal is not a matter of a wrong type.
        const std::string type = cosiToProp(row(attribute))->getDataType().getID().getText();
        // A logical value is the negation of what the attribute now reads: if "Hidden" reads
        // false, true is written. Writing the current value would hide a write that went through.
        // The last case, the record, serves the three access attributes.
        const COSValue value = type == "logical scalar"
            ? COSValue::fromBool(!readFlag(meta, attribute, COSGetSystemClient()))
            : type == "string"          ? COSValue("changed")
            : type == "function_handle" ? COSValue(handle)
                                        : COSValue(&record);
        // Cleared after the value has been read and right before the write, so the list compared
        // below holds the warnings of this one write.
        vqsim::clearWarnings();
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            "Setting the '" + std::string(attribute)
                + "' property of the 'meta.property' class is not allowed.",
            [&] { set(meta, attribute, value, COSGetSystemClient()); });
        const std::string name = attribute;
        // An attribute under a current name gets -1 and must warn about nothing; "Static" gets 1
        // and must give exactly the "PropStatic" warning.
        const int deprecated = name == "Visible" ? 0 : name == "Static" ? 1 : name == "Sealed" ? 2 : -1;
        EXPECT_EQ(vqsim::warnings(), deprecated < 0 ? std::vector<vqsim::Warning> {} : warnings[deprecated]);
    }
    EXPECT_EQ(describe(*p), before);
    // The handle was offered to "GetMethod" and "SetMethod"; a refused write must not have called
    // it either.
    EXPECT_EQ(calls, 0);
    vqDestroyArray(handle);
    vqsim::clearWarnings();
}

TEST_F(MetaPropertyClassTest, EveryWriteIsRefusedOnceTheClassIsComplete)
{
    // No editing callback this time: the class comes back complete, and that alone must be enough
    // to have its attributes refused.
    COSClassI* owner = metatest::defineClass(kOwner, &addP);
    ASSERT_NE(owner, nullptr);
    expectEveryWriteRefused(metatest::propertyMeta(owner, "P"), "Owner");
}

TEST_F(MetaPropertyClassTest, EveryWriteIsRefusedForAPropertyImplementedInTheLibrary)
{
    // meta.property's own "Name": a description no meta object can edit, at any time.
    expectEveryWriteRefused(row("Name"), "meta.property");
}

TEST_F(MetaPropertyClassTest, AFunctionSetTwiceKeepsOnlyAnIndependentCopyOfTheSecond)
{
    // Lets one body test both functions. Each row names a class of its own, so the second pass
    // defines a new class instead of defining the first one again.
    struct FunctionRow {
        const char* attribute;
        vqArray_tag* (COSGenericPropI::*stored)() const;
        const char* owner;
    };
    for (const FunctionRow& r : { FunctionRow { "GetMethod", &COSGenericPropI::getGetFunction, "Getter" },
             FunctionRow { "SetMethod", &COSGenericPropI::getSetFunction, "Setter" } }) {
        SCOPED_TRACE(r.attribute);
        // A description of the library has no functions to give.
        const COSValue none = get(row("Name"), r.attribute);
        // The missing function is a zero value, not an error, and it is released like any other
        // read.
        EXPECT_TRUE(none.isZero());
        release(row("Name"), r.attribute, none);

        metatest::defineClass(r.owner, &addP, [&r](COSClassI* cls) {
            COSInterfacePtr meta = metatest::lastPropertyMeta(cls);
            auto* p = dynamic_cast<COSGenericPropI*>(cosiToProp(meta));
            ASSERT_NE(p, nullptr);
            // Separate counters tell the handles apart: a copy is recognised by the counter it
            // targets, since its own address is new.
            int firstCalls = 0, secondCalls = 0;
            vqArray_tag* first = vqCreateFunctionHandle(&countCall, &firstCalls, nullptr, nullptr);
            vqArray_tag* second = vqCreateFunctionHandle(&countCall, &secondCalls, nullptr, nullptr);
            // Counted once both handles exist, so a later difference comes from stored copies:
            // live + 1 means exactly one copy is held.
            const long live = vqsim::liveArrays();

            set(meta, r.attribute, COSValue(first));
            EXPECT_NE((p->*r.stored)(), first) << "a copy is stored";
            EXPECT_EQ(vqGetFunctionHandleTarget((p->*r.stored)()), &firstCalls);
            EXPECT_EQ(vqsim::liveArrays(), live + 1);
            set(meta, r.attribute, COSValue(second));
            EXPECT_EQ(vqGetFunctionHandleTarget((p->*r.stored)()), &secondCalls);
            EXPECT_EQ(vqsim::liveArrays(), live + 1) << "the copy of the first is gone";

            // A read gives the stored array itself; setting that very array keeps a live copy.
            const COSValue read = get(meta, r.attribute);
            // No array is made for the read, so the pointer stays good just as long as the
            // description keeps that array.
            EXPECT_EQ(pointerValue<vqArray_tag*>(read), (p->*r.stored)());
            release(meta, r.attribute, read);
            set(meta, r.attribute, read);
            ASSERT_NE((p->*r.stored)(), nullptr);
            // Setting the stored array on itself is the delicate case: destroying the old array
            // before copying the new one would copy from a dead array. The count must end at one
            // copy, neither lost nor doubled.
            EXPECT_EQ(vqsim::liveArrays(), live + 1);
            // Calling the copy proves that it still works, which a non-null pointer alone would
            // not show.
            vqInvokeFunctionHandle((p->*r.stored)(), 0, nullptr, 0, nullptr);
            EXPECT_EQ(secondCalls, 1);

            // The caller's arrays may go: the stored copy does not depend on them.
            vqDestroyArray(first);
            vqDestroyArray(second);
            vqInvokeFunctionHandle((p->*r.stored)(), 0, nullptr, 0, nullptr);
            // One call came before the caller's arrays were destroyed and one after, hence two.
            EXPECT_EQ(secondCalls, 2);
            EXPECT_EQ(firstCalls, 0);

            set(meta, r.attribute, COSValue());
            EXPECT_EQ((p->*r.stored)(), nullptr);
            // The baseline counted the two handles. Both are destroyed and the stored copy is gone
            // as well: live + 1, less two, less one, gives live - 2.
            EXPECT_EQ(vqsim::liveArrays(), live - 2);
        });
    }
}

TEST_F(MetaPropertyClassTest, AMetaObjectWithoutDataIsAnInvalidHandleToTheTemplateRows)
{
    COSInterfacePtr meta = metatest::metaPropertyWithoutData();
    for (const char* attribute : { "Name", "Description", "DetailedDescription", "GetAccess", "SetAccess",
             "Dependent", "Constant", "Abstract", "Transient", "Hidden", "GetObservable", "SetObservable",
             "AbortSet", "GetMethod", "SetMethod", "HasDefault", "Visible", "Static", "Sealed" }) {
        SCOPED_TRACE(attribute);
        expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
            [&] { get(meta, attribute, COSGetSystemClient()); });
    }

    // A set that edits without reading first refuses it as it refuses any uneditable description.
    ExtendedMemberAccess record(kProtectedAccess);
    // The flag picks the expected error: true for an invalid handle, false for the general refusal
    // to set.
    struct Write {
        const char* attribute;
        COSValue value;
        bool invalidHandle;
    };
    const COSValue yes = COSValue::fromBool(true);
    // The rows marked false edit without reading first, so the missing description reaches them as
    // one that cannot be edited. The rows marked true fail earlier, with the same error as the
    // reads above.
    const Write writes[]
        = { { "Name", COSValue("Q"), false }, { "Hidden", yes, false }, { "GetMethod", COSValue(), false },
              { "SetMethod", COSValue(), false }, { "Description", COSValue("x"), true },
              { "GetAccess", COSValue(&record), true }, { "Abstract", yes, true }, { "Visible", yes, true } };
    vqsim::clearWarnings();
    for (const Write& w : writes) {
        SCOPED_TRACE(w.attribute);
        auto write = [&] { set(meta, w.attribute, w.value, COSGetSystemClient()); };
        if (w.invalidHandle)
            expectError<InvalidHandleMsgException>(
                "DOVRIK:class:InvalidHandle", "Invalid or deleted object.", write);
        else
            expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
                "Setting the '" + std::string(w.attribute)
                    + "' property of the 'meta.property' class is not allowed.",
                write);
    }
    // "Visible" is among the writes and is an old name that warns when its class is known, so an
    // empty list here is a real check.
    EXPECT_TRUE(vqsim::warnings().empty()) << "a meta object under no class names no class";
}

TEST_F(MetaPropertyClassTest, RunningOutOfMemoryWhileAddingTheMembersLeavesNothingHalfMade)
{
    // "Sealed" ends the expected property list and "PostSet" the expected event list, so the
    // predicate looks at the far end of both kinds of member.
    metatest::sweepMetaClassMembers<SchemaProperty>("PropertyLike", [](COSClassI* cls) {
        return cls->getProperty(COSNameID("Sealed")) && cls->getEvent(COSNameID("PostSet"));
    });
}

} // namespace
} // namespace tesk
