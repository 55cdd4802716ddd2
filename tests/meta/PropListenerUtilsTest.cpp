// The property-listener argument checks: the sources' class, properties given by meta objects
// or a name (in nested cells), containers, membership and observability, with the warnings
// that let the listener be made and the errors that stop it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <tesk/COSGenericProp.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "meta/PropListenerUtils.h"
#include "sim/vqsim.h"
#include "tests/meta/ListenerTestSupport.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using listenertest::cellOf;
using listenertest::objectArray;
using listenertest::propertyArray;
using listenertest::WatchedInfo;
using testsupport::expectError;
using Warnings = std::vector<vqsim::Warning>;

/// What a check did: the warnings it gave, and the error that stopped it ("" for none).
struct Outcome {
    Warnings warnings;
    std::string error;
};

Outcome outcomeOf(const std::function<void()>& check)
{
    vqsim::clearWarnings();
    Outcome outcome;
    try {
        check();
    } catch (const fl::except::IUserException& e) {
        outcome.error = e.GetID() + " " + e.GetMessageTxt();
    }
    outcome.warnings = vqsim::warnings();
    return outcome;
}

const vqsim::Warning kNestedProperties
    = { "DOVRIK:class:PropNotHandleCell", "A cell array of properties cannot hold another cell array." };

class PropListenerUtilsTest : public listenertest::WatchedTest {
protected:
    void SetUp() override
    {
        WatchedTest::SetUp();
        child = listenertest::defineWatched(new WatchedInfo("WatchedChild", "Watched", { "Extra" }));
        elsewhere = listenertest::defineWatched(new WatchedInfo("Elsewhere", {}, { "Level", "Gone" }));
        ASSERT_TRUE(child && elsewhere);
    }
    void TearDown() override
    {
        free = nullptr;
        WatchedTest::TearDown();
    }
    static COSInterface* meta(COSClassI* cls, const char* name) { return cls->getProperty(COSNameID(name)); }
    /// A meta.property object of a property that no class lists, as a dynamic property's is.
    COSInterface* unlisted(const char* name)
    {
        COSGenericProp* prop
            = COSGenericProp::createNewGenericProp(COSString(name), COSNameID("double scalar"), COSNameID());
        prop->setListenerSetAllowed(true);
        free = metatest::metaPropertyWithoutData();
        // The meta object owns the description from here on.
        free->setData(getSchemaPropertyClassID(), static_cast<COSPropInfo*>(prop));
        return free;
    }

    COSClassI* child = nullptr;
    COSClassI* elsewhere = nullptr;
    COSInterfacePtr free;
};

TEST_F(PropListenerUtilsTest, TheClassIsTheOneTheSourcesNameAndTheFirstSourceMustBeValid)
{
    EXPECT_EQ(PropListenerUtils::checkObjAndClass(objects({ a, b })), watched);

    b->destroy(COSGetPublicClient());
    vqArray_tag* firstGone = objects({ b, a });
    expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
        [&] { PropListenerUtils::checkObjAndClass(firstGone); });
    expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
        [&] { PropListenerUtils::checkObjAndClass(keep(omCreateTESKMatrix(0, 0, COSNameID("NotLoaded")))); });
}

TEST_F(PropListenerUtilsTest, PropertiesInCellsWarnOnlyBelowTheTopAndMustBeMetaProperties)
{
    const COSNameID postSet = COSInterface::getPostSetEvent();
    struct Case {
        const char* label;
        vqArray_tag* properties;
        bool topLevel;
        Outcome expected;
    };
    COSInterface* const level = meta(watched, "Level");
    const Case cases[] = {
        { "a cell of two arrays at the top",
            keep(cellOf({ propertyArray({ level }), propertyArray({ level }) })), true, {} },
        { "the same cell below the top", keep(cellOf({ propertyArray({ level }) })), false,
            { { kNestedProperties }, "" } },
        { "two cells in the top cell",
            keep(cellOf({ cellOf({ propertyArray({ level }) }), propertyArray({ level }),
                cellOf({ cellOf({ propertyArray({ level }) }) }) })),
            true, { { kNestedProperties, kNestedProperties, kNestedProperties }, "" } },
        { "numbers", keep(vqCreateDoubleMatrix(1, 1, vqReal)), true,
            { {},
                "DOVRIK:class:NotHandleCell The Properties must be a handle object or a cell array of handle "
                "objects." } },
        { "objects of another class", objects({ a }), true,
            { {},
                "DOVRIK:class:NotHandleCell The Properties must be a handle object or a cell array of handle "
                "objects." } },
        { "a property of another class of the same name, then a valid one",
            keep(propertyArray({ meta(elsewhere, "Level"), level })), true,
            { { { "DOVRIK:class:PropNotMember",
                  "The property 'Level' of class 'Elsewhere' is not a property of class 'Watched'." } },
                "" } },
    };
    vqArray_tag* const listened = objects({ a });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome outcome = outcomeOf([&] {
            PropListenerUtils::validateSourceMeta(
                listened, c.properties, watched, postSet, c.topLevel, false);
        });
        EXPECT_EQ(outcome.warnings, c.expected.warnings);
        EXPECT_EQ(outcome.error, c.expected.error);
    }
}

TEST_F(PropListenerUtilsTest, EachPropertyIsJudgedAgainstTheListenedClass)
{
    const COSNameID postSet = COSInterface::getPostSetEvent();
    const std::string unknownGone
        = "DOVRIK:class:InvalidProperty No public property 'Gone' exists for class 'Watched'.";
    const vqsim::Warning warnGone
        = { "DOVRIK:class:WarnInvalidProperty", "'Gone' is not a property of class 'Watched'." };
    const vqsim::Warning quietNotSet = { "DOVRIK:class:nonSetObservableProp",
        "The 'PostSet' event cannot be listened to for property 'Quiet' of class 'Watched': the property is "
        "not "
        "SetObservable." };
    struct Case {
        const char* label;
        std::vector<COSInterface*> sources;
        std::vector<COSInterface*> properties;
        bool warnOnly;
        Outcome expected;
    };
    const Case cases[] = {
        { "its own property", { a }, { meta(watched, "Level") }, false, {} },
        { "an unknown property raises", { a }, { meta(elsewhere, "Gone") }, false, { {}, unknownGone } },
        { "an unknown property warns when only warnings are asked for", { a }, { meta(elsewhere, "Gone") },
            true, { { warnGone }, "" } },
        { "an error ends the check", { a }, { meta(elsewhere, "Gone"), meta(watched, "Quiet") }, false,
            { {}, unknownGone } },
        { "a warning does not", { a }, { meta(elsewhere, "Gone"), meta(watched, "Quiet") }, true,
            { { warnGone, quietNotSet }, "" } },
        { "an element that is no property is skipped", { a }, { a, meta(watched, "Level") }, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        vqArray_tag* const listened = objects(c.sources);
        vqArray_tag* const properties = keep(propertyArray(c.properties));
        const Outcome outcome = outcomeOf([&] {
            PropListenerUtils::validateProperties(listened, properties, watched, postSet, c.warnOnly);
        });
        EXPECT_EQ(outcome.warnings, c.expected.warnings);
        EXPECT_EQ(outcome.error, c.expected.error);
    }

    // A superclass's property is one of the subclass's.
    vqArray_tag* const children = keep(objectArray(child->getClassID(), { child->createInstance() }));
    const Outcome inherited = outcomeOf([&] {
        PropListenerUtils::validateProperties(
            children, keep(propertyArray({ meta(watched, "Level") })), child, postSet, false);
    });
    EXPECT_EQ(inherited.warnings, Warnings {});
    EXPECT_EQ(inherited.error, "");
}

TEST_F(PropListenerUtilsTest, APropertyNoClassListsMustBeTheOneTheSingleSourceGives)
{
    const COSNameID postSet = COSInterface::getPostSetEvent();
    struct Case {
        const char* label;
        const char* name;
        std::vector<COSInterface*> sources;
        bool warnOnly;
        Outcome expected;
    };
    const Case cases[] = {
        { "the source gives another property of the name", "Level", { a }, false,
            { { { "DOVRIK:class:DynPropNotMember",
                  "Objects of class 'Watched' have no dynamic property 'Level'." } },
                "" } },
        { "the source has none of the name", "Spare", { a }, false,
            { {}, "DOVRIK:class:InvalidProperty No public property 'Spare' exists for class 'Watched'." } },
        { "two sources leave it to the class, which has none", "Spare", { a, b }, true,
            { { { "DOVRIK:class:WarnInvalidProperty", "'Spare' is not a property of class 'Watched'." } },
                "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        vqArray_tag* const listened = objects(c.sources);
        vqArray_tag* const properties = keep(propertyArray({ unlisted(c.name) }));
        const Outcome outcome = outcomeOf([&] {
            PropListenerUtils::validateProperties(listened, properties, watched, postSet, c.warnOnly);
        });
        EXPECT_EQ(outcome.warnings, c.expected.warnings);
        EXPECT_EQ(outcome.error, c.expected.error);
    }
}

TEST_F(PropListenerUtilsTest, GetAndSetEventsNeedTheMatchingObservability)
{
    const COSPropInfo* const level = cosiToProp(meta(watched, "Level"));
    const COSPropInfo* const quiet = cosiToProp(meta(watched, "Quiet"));
    struct Case {
        const char* event;
        const COSPropInfo* prop;
        Warnings expected;
    };
    const Case cases[] = {
        { "PreGet", quiet,
            { { "DOVRIK:class:nonGetObservableProp",
                "The 'PreGet' event cannot be listened to for property 'Quiet' of class 'C': the property is "
                "not "
                "GetObservable." } } },
        { "PostGet", quiet,
            { { "DOVRIK:class:nonGetObservableProp",
                "The 'PostGet' event cannot be listened to for property 'Quiet' of class 'C': the property "
                "is "
                "not GetObservable." } } },
        { "PreSet", quiet,
            { { "DOVRIK:class:nonSetObservableProp",
                "The 'PreSet' event cannot be listened to for property 'Quiet' of class 'C': the property is "
                "not "
                "SetObservable." } } },
        { "PostSet", quiet,
            { { "DOVRIK:class:nonSetObservableProp",
                "The 'PostSet' event cannot be listened to for property 'Quiet' of class 'C': the property "
                "is "
                "not SetObservable." } } },
        { "PostGet", level, {} },
        { "PreSet", level, {} },
        { "Ping", quiet, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const Outcome outcome
            = outcomeOf([&] { PropListenerUtils::checkObservability("C", c.prop, COSNameID(c.event)); });
        EXPECT_EQ(outcome.warnings, c.expected);
        EXPECT_EQ(outcome.error, "");
    }
}

TEST_F(PropListenerUtilsTest, ContainersInCellsWarnBelowTheTopAndTheirPropertiesAlwaysRaise)
{
    const COSNameID postSet = COSInterface::getPostSetEvent();
    const vqsim::Warning nestedSources
        = { "DOVRIK:class:SourceNotHandleCell", "A cell array of sources cannot hold another cell array." };
    const COSNameID watchedID = watched->getClassID();
    COSInterface* const level = meta(watched, "Level");
    struct Case {
        const char* label;
        vqArray_tag* containers;
        vqArray_tag* properties;
        bool flag;
        Outcome expected;
    };
    const Case cases[] = {
        { "a cell of objects", keep(cellOf({ objectArray(watchedID, { a }), objectArray(watchedID, { b }) })),
            keep(propertyArray({ level })), true, {} },
        { "a cell in the cell", keep(cellOf({ cellOf({ objectArray(watchedID, { a }) }) })),
            keep(propertyArray({ level })), true, { { nestedSources }, "" } },
        { "numbers", keep(vqCreateDoubleMatrix(1, 1, vqReal)), keep(propertyArray({ level })), true,
            { {},
                "DOVRIK:class:NotHandleCell The Objects must be a handle object or a cell array of handle "
                "objects." } },
        { "an unknown property of the containers", keep(cellOf({ objectArray(watchedID, { a }) })),
            keep(propertyArray({ meta(elsewhere, "Gone") })), true,
            { {}, "DOVRIK:class:InvalidProperty No public property 'Gone' exists for class 'Watched'." } },
        { "the flag is the properties' top level at each leaf",
            keep(cellOf({ objectArray(watchedID, { a }), objectArray(watchedID, { b }) })),
            keep(cellOf({ propertyArray({ level }) })), false,
            { { kNestedProperties, kNestedProperties }, "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome outcome = outcomeOf([&] {
            PropListenerUtils::validateContainerCell(c.containers, c.properties, postSet, true, c.flag);
        });
        EXPECT_EQ(outcome.warnings, c.expected.warnings);
        EXPECT_EQ(outcome.error, c.expected.error);
    }
}

TEST_F(PropListenerUtilsTest, APropertyNamedByTextBecomesAnArrayOfItsMetaObject)
{
    const COSNameID preGet = COSInterface::getPreGetEvent();
    vqsim::clearWarnings();
    vqArray_tag* found
        = keep(PropListenerUtils::validateSourceString(objects({ a }), "Quiet", watched, preGet));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(vqGetNumberOfElements(found), 1u);
    EXPECT_TRUE(vqIsA(found, "meta.property"));
    EXPECT_EQ(omGetArrayElement(found, 0), meta(watched, "Quiet"));
    EXPECT_EQ(vqsim::warnings(),
        (Warnings { { "DOVRIK:class:nonGetObservableProp",
            "The 'PreGet' event cannot be listened to for property 'Quiet' of class 'Watched': the property "
            "is not "
            "GetObservable." } }));

    expectError<InvalidPropertyNameMsgException>(
        "DOVRIK:class:InvalidProperty", "No public property 'Gone' exists for class 'Watched'.", [&] {
            PropListenerUtils::validateSourceString(objects({ a, b }), "Gone", watched, preGet);
        });
}

} // namespace
} // namespace tesk
