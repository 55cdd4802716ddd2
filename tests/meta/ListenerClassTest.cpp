// event.listener and event.proplistener: the properties bound to the multi-listener, the
// constructors, enabling, the client kept for later listen checks, and deletion from inside a
// callback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tesk/COSClient.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"
#include "objects/COSListenerI.h"
#include "objects/DovrikMultiListener.h"
#include "objects/ListenerNode.h"
#include "sim/vqsim.h"
#include "tests/meta/ListenerTestSupport.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/NamePrinter.h"

namespace tesk {
namespace {

using listenertest::Callback;
using listenertest::objectArray;
using listenertest::objectsIn;
using listenertest::propertyArray;
using listenertest::WatchedInfo;
using testsupport::expectError;

const char* const kListener = "event.listener";
const char* const kPropListener = "event.proplistener";

class ListenerClassTest : public listenertest::WatchedTest {
protected:
    static void SetUpTestSuite() { listenertest::ensureListenerClasses(); }

    void SetUp() override
    {
        WatchedTest::SetUp();
        listenerClass = COSClassI::igetClass(COSNameID(kListener), false);
        propListenerClass = COSClassI::igetClass(COSNameID(kPropListener), false);
        ASSERT_NE(listenerClass, nullptr);
        ASSERT_NE(propListenerClass, nullptr);
    }

    vqArray_tag* text(const char* value) { return keep(vqCreateString(value)); }
    vqArray_tag* properties(const std::vector<const char*>& names)
    {
        std::vector<COSInterface*> metas;
        for (const char* name : names)
            metas.push_back(watched->getProperty(COSNameID(name)));
        return keep(propertyArray(metas));
    }

    /// A new listener object of the class, made through the construction road.
    COSInterfacePtr construct(const char* className, std::vector<const vqArray_tag*> inputs,
        const COSClient* client = COSGetPublicClient())
    {
        vqArray_tag* made = omConstructObjectWithClient(
            COSNameID(className), static_cast<int>(inputs.size()), inputs.data(), client);
        EXPECT_NE(made, nullptr);
        if (!made)
            return COSInterfacePtr();
        keep(made);
        return omGetArrayElement(made, 0);
    }
    COSInterfacePtr listenTo(COSInterface* source, const char* event, Callback& callback,
        const COSClient* client = COSGetPublicClient())
    {
        return construct(kListener, { objects({ source }), text(event), keep(callback.handle()) }, client);
    }

    /// The class's constructor method of that access, to call as the construction road does.
    static const COSMethodInfo* constructorOf(COSClassI* cls, MemberAccess access = kPublicAccess)
    {
        COSMethodList* constructors = cls->getConstructor();
        if (!constructors)
            return nullptr;
        for (COSIterator it = constructors->getMethods(); it.hasMoreElements();) {
            const COSMethodInfo* method = cosiToMethod(it.nextElement());
            if (method && method->getMemberAccess() == access)
                return method;
        }
        return nullptr;
    }
    static DovrikMultiListener* multiListenerOf(COSInterface* object)
    {
        return static_cast<DovrikMultiListener*>(object->getData(COSNameID(kListener)));
    }
    /// The (container, source) pairs of the listener's nodes, in attachment order.
    static std::vector<std::pair<COSInterface*, COSInterface*>> nodes(COSInterface* object)
    {
        std::vector<std::pair<COSInterface*, COSInterface*>> pairs;
        for (ListenerNode* node :
            static_cast<COSListenerI*>(multiListenerOf(object)->getListener())->getNodes())
            pairs.emplace_back(node->getContainer(), node->getSource());
        return pairs;
    }
    COSValue get(COSInterface* object, const char* name)
    {
        return object->get(COSGetPublicClient(), object->getClass()->getProperty(COSNameID(name)));
    }
    void set(COSInterface* object, const char* name, COSValue value,
        const COSClient* client = COSGetPublicClient())
    {
        object->set(client, object->getClass()->getProperty(COSNameID(name)), value);
    }
    /// Sends the event from the object with plain user data, so that no event data class is needed.
    static void fire(COSInterface* object, const char* event)
    {
        const COSNameID name(event);
        COSEventDataI data(name, object);
        data.setStoredUserData(vqCreateDoubleMatrix(1, 1, vqReal));
        object->send(nullptr, name, &data);
    }

    COSClassI* listenerClass = nullptr;
    COSClassI* propListenerClass = nullptr;
};

TEST_F(ListenerClassTest, AListenerOnTwoObjectsListsBothAsSourcesAndContainersWithFourNodes)
{
    Callback callback;
    COSInterfacePtr listener
        = construct(kListener, { objects({ a, b }), text("ObjectBeingDestroyed"), keep(callback.handle()) });
    ASSERT_TRUE(listener);

    for (const char* list : { "Source", "Containers", "Sources" }) {
        SCOPED_TRACE(list);
        const auto* cell = pointerValue<const vqArray_tag*>(get(listener, list));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(vqGetClassName(cell), std::string("cell"));
        EXPECT_EQ(vqGetM(cell), 2u);
        EXPECT_EQ(vqGetN(cell), 1u);
        EXPECT_EQ(objectsIn(cell), (std::vector<COSInterface*> { a, b }));
    }
    const std::vector<std::pair<COSInterface*, COSInterface*>> expected
        = { { a, a }, { a, b }, { b, a }, { b, b } };
    EXPECT_EQ(nodes(listener), expected);
    EXPECT_STREQ(pointerValue<const char*>(get(listener, "EventName")), "ObjectBeingDestroyed");
    EXPECT_EQ(
        vqGetFunctionHandleCall(pointerValue<const vqArray_tag*>(get(listener, "Callback"))), &Callback::run);
    EXPECT_TRUE(get(listener, "Enabled").asBool());

    // Setting the sources of a listener made this way sets its containers too.
    set(listener, "Source", COSValue(objects({ b })));
    EXPECT_EQ(objectsIn(pointerValue<const vqArray_tag*>(get(listener, "Containers"))),
        (std::vector<COSInterface*> { b }));
    EXPECT_EQ(nodes(listener), (std::vector<std::pair<COSInterface*, COSInterface*>> { { b, b } }));
}

TEST_F(ListenerClassTest, APropertyListenerListensToItsPropertiesOnItsObjects)
{
    Callback callback;
    COSInterfacePtr listener = construct(kPropListener,
        { objects({ a, b }), properties({ "Level" }), text("PostSet"), keep(callback.handle()) });
    ASSERT_TRUE(listener);
    EXPECT_EQ(listener->getData(COSNameID(kPropListener)), listener->getData(COSNameID(kListener)))
        << "one multi-listener answers both classes";

    COSInterface* const level = watched->getProperty(COSNameID("Level"));
    EXPECT_EQ(objectsIn(pointerValue<const vqArray_tag*>(get(listener, "Source"))),
        (std::vector<COSInterface*> { level }));
    EXPECT_EQ(objectsIn(pointerValue<const vqArray_tag*>(get(listener, "Object"))),
        (std::vector<COSInterface*> { a, b }));
    EXPECT_EQ(nodes(listener),
        (std::vector<std::pair<COSInterface*, COSInterface*>> { { a, level }, { b, level } }));

    // Setting the sources of a property listener leaves its objects alone.
    set(listener, "Source", COSValue(properties({ "Quiet" })));
    EXPECT_EQ(objectsIn(pointerValue<const vqArray_tag*>(get(listener, "Object"))),
        (std::vector<COSInterface*> { a, b }));
}

TEST_F(ListenerClassTest, APostSetListenerGetsAPropertyEventOfTheObjectFromThePropertysMetaObject)
{
    COSInterface* const level = watched->getProperty(COSNameID("Level"));
    struct Seen {
        COSNameID eventClass;
        COSInterface* callbackSource = nullptr;
        COSInterface* affectedObject = nullptr;
        COSInterface* source = nullptr;
    } seen;
    // The object a 1-by-1 object property of the event data object shows.
    const auto shown = [](COSInterface* event, const char* name) {
        const COSInterfacePtr prop = event->getClass()->getProperty(COSNameID(name));
        const COSValue value = event->get(COSGetPublicClient(), prop);
        COSInterface* object = omGetArrayElement(pointerValue<const vqArray_tag*>(value), 0);
        event->release(COSGetPublicClient(), prop, value);
        return object;
    };
    Callback callback;
    callback.action = [&](vqArray_tag* source, vqArray_tag* eventData) {
        seen.callbackSource = omGetArrayElement(source, 0);
        const COSInterfacePtr event = omGetArrayElement(eventData, 0);
        seen.eventClass = event->getClass()->getClassID();
        seen.affectedObject = shown(event, "AffectedObject");
        seen.source = shown(event, "Source");
    };
    ASSERT_TRUE(construct(kPropListener,
        { objects({ a }), properties({ "Level" }), text("PostSet"), keep(callback.handle()) }));

    set(a, "Level", COSValue::fromDouble(4));
    EXPECT_EQ(callback.calls, 1);
    EXPECT_EQ(seen.eventClass, COSNameID("event.PropertyEvent"));
    EXPECT_EQ(seen.callbackSource, level);
    EXPECT_EQ(seen.affectedObject, a);
    EXPECT_EQ(seen.source, level);
    set(b, "Level", COSValue::fromDouble(5));
    EXPECT_EQ(callback.calls, 1) << "only the listed objects are heard";
}

TEST_F(ListenerClassTest, OnlyTheFivePropertiesAndThePropertyListenersObjectAreVisible)
{
    struct Expected {
        const char* name;
        const char* type;
        unsigned word;
        const char* description;
    };
    const Expected listenerProperties[] = {
        { "Source", "cell", 3012, "Event sources" },
        { "EventName", "string", 3012, "Name of event type being listened for" },
        { "Callback", "function_handle", 3012, "Event callback" },
        { "Enabled", "logical scalar", 3012, "Specifies whether or not listener is active" },
        { "Recursive", "logical scalar", 3012,
            "Determines whether or not this listener is allowed to cause the event it is listening to" },
        { "Containers", "cell", 964, "Event containers" },
        { "Sources", "cell", 9156, "Event sources" },
        { "FunctionHandle", "function_handle", 9156, "Event callback" },
        { "RecursionLimit", "int32 scalar", 9156, "Number of times listener can execute recursively" },
    };
    const Expected object = { "Object", "cell", 11204, "Object whose property event is being observed" };
    auto check = [](COSClassI* cls, const Expected& e) {
        SCOPED_TRACE(std::string(cls->getName()) + "." + e.name);
        const COSPropInfo* prop = cosiToProp(cls->getProperty(COSNameID(e.name)));
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->getDataType().getID(), COSNameID(e.type));
        EXPECT_EQ(metatest::attributeAnswers(*prop), metatest::bitsOf(e.word));
        EXPECT_STREQ(prop->getDescription(), e.description);
        EXPECT_EQ(prop->getMemberGetAccess(), kPublicAccess);
        EXPECT_EQ(prop->getMemberSetAccess(), kPublicAccess);
    };
    for (const Expected& e : listenerProperties) {
        check(listenerClass, e);
        check(propListenerClass, e);
    }
    check(propListenerClass, object);
    EXPECT_FALSE(listenerClass->getProperty(COSNameID("Object")));
}

TEST_F(ListenerClassTest, RecursionLimitAndRecursiveFollowEachOther)
{
    Callback callback;
    COSInterfacePtr listener = listenTo(a, "Ping", callback);
    ASSERT_TRUE(listener);
    EXPECT_FALSE(get(listener, "Recursive").asBool());

    set(listener, "RecursionLimit", COSValue::fromWord(5));
    EXPECT_TRUE(get(listener, "Recursive").asBool());
    EXPECT_EQ(get(listener, "RecursionLimit").word(), 5u);

    set(listener, "Recursive", COSValue::fromBool(false));
    EXPECT_EQ(get(listener, "RecursionLimit").word(), 0u);
    EXPECT_FALSE(get(listener, "Recursive").asBool());
}

TEST_F(ListenerClassTest, APropertyListenerForANonPropertyEventFailsBeforeAnyObjectIsTouched)
{
    struct Case {
        const char* label;
        vqArray_tag* first;
        const char* message;
    };
    const Case cases[] = {
        { "objects", objects({ a }), "'Foo' is not a valid event name for class 'Watched'." },
        { "a cell", keep(listenertest::cellOf({ objectArray(watched->getClassID(), { a }) })),
            "'Foo' is not a valid event name for class 'cell'." },
    };
    // The public constructor, called as the road calls it but without an object made yet.
    const COSMethodInfo* publicForm = constructorOf(propListenerClass);
    ASSERT_NE(publicForm, nullptr);

    Callback callback;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::int32_t live = COSInterfaceI::getLiveObjectCount();
        COSValue outputs[1] = { COSValue(static_cast<vqArray_tag*>(nullptr)) };
        const COSValue inputs[] = { COSValue(c.first), COSValue(properties({ "Level" })),
            COSValue(text("Foo")), COSValue(keep(callback.handle())) };
        int outputCount = 1;
        expectError<vq::ArrayException>("DOVRIK:class:invalidEvent", c.message,
            [&] { publicForm->invoke(COSGetPublicClient(), outputCount, outputs, 4, inputs); });
        EXPECT_EQ(pointerValue<vqArray_tag*>(outputs[0]), nullptr) << "no object was made";
        EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), live);
        EXPECT_EQ(COSInterfaceI::from(a)->getListenerTable(), nullptr) << "nothing was attached";
    }

    // Through the construction road the same error leaves no object behind.
    const std::int32_t live = COSInterfaceI::getLiveObjectCount();
    const vqArray_tag* inputs[]
        = { objects({ a }), properties({ "Level" }), text("ObjectBeingDestroyed"), keep(callback.handle()) };
    expectError<vq::ArrayException>("DOVRIK:class:invalidEvent",
        "'ObjectBeingDestroyed' is not a valid event name for class 'Watched'.",
        [&] { omConstructObjectWithClient(COSNameID(kPropListener), 4, inputs, COSGetPublicClient()); });
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), live);
}

TEST_F(ListenerClassTest, ThePropertyListenerChecksWarnAndStillMakeTheListener)
{
    WatchedInfo* otherInfo = new WatchedInfo("Elsewhere", {}, { "Gone" });
    COSClassI* other = listenertest::defineWatched(otherInfo);
    ASSERT_NE(other, nullptr);
    struct Case {
        const char* label;
        vqArray_tag* properties;
        std::vector<vqsim::Warning> warnings;
    };
    COSInterface* const level = watched->getProperty(COSNameID("Level"));
    COSInterface* const gone = other->getProperty(COSNameID("Gone"));
    const Case cases[] = {
        { "a cell in a cell of properties",
            keep(listenertest::cellOf({ listenertest::cellOf({ propertyArray({ level }) }) })),
            { { "DOVRIK:class:PropNotHandleCell",
                "A cell array of properties cannot hold another cell array." } } },
        { "a property the class does not have", keep(propertyArray({ gone })),
            { { "DOVRIK:class:WarnInvalidProperty", "'Gone' is not a property of class 'Watched'." } } },
        { "a property that is not set-observable", properties({ "Quiet" }),
            { { "DOVRIK:class:nonSetObservableProp",
                "The 'PostSet' event cannot be listened to for property 'Quiet' of class 'Watched': the "
                "property is not SetObservable." } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Callback callback;
        vqsim::clearWarnings();
        COSInterfacePtr listener = construct(
            kPropListener, { objects({ a }), c.properties, text("PostSet"), keep(callback.handle()) });
        EXPECT_EQ(vqsim::warnings(), c.warnings);
        EXPECT_TRUE(listener);
    }

    // Objects that are neither objects of the class system nor a cell are refused by the lists.
    Callback callback;
    expectError<BadHandleCellMsgException>("DOVRIK:class:NotHandleCell",
        "The container must be a handle object or a cell array of handle objects.", [&] {
            construct(kPropListener,
                { keep(vqCreateDoubleMatrix(1, 1, vqReal)), properties({ "Level" }), text("PostSet"),
                    keep(callback.handle()) });
        });
}

// The system calls it with arguments it has checked itself.
TEST_F(ListenerClassTest, TheHiddenPropertyListenerConstructorChecksNothing)
{
    const COSMethodInfo* privateForm = constructorOf(propListenerClass, kPrivateAccess);
    ASSERT_NE(privateForm, nullptr);
    EXPECT_FALSE(privateForm->isVisible());
    EXPECT_TRUE(constructorOf(propListenerClass)->isVisible());

    WatchedInfo* otherInfo = new WatchedInfo("Elsewhere", {}, { "Gone" });
    ASSERT_NE(listenertest::defineWatched(otherInfo), nullptr);
    COSInterface* const gone
        = COSClassI::igetClass(COSNameID("Elsewhere"), false)->getProperty(COSNameID("Gone"));
    Callback callback;
    const COSValue inputs[]
        = { COSValue(objects({ a })), COSValue(keep(propertyArray({ gone }))), COSValue(text("PostSet")),
              COSValue(keep(callback.handle())), COSValue(keep(vqCreateLogicalScalar(true))) };
    COSValue outputs[1] = { COSValue(static_cast<vqArray_tag*>(nullptr)) };
    int outputCount = 1;
    vqsim::clearWarnings();
    privateForm->invoke(COSGetPublicClient(), outputCount, outputs, 5, inputs);
    vqArray_tag* made = keep(pointerValue<vqArray_tag*>(outputs[0]));
    EXPECT_EQ(outputCount, 1);
    EXPECT_TRUE(vqsim::warnings().empty()) << "the public form warns about the property";
    ASSERT_NE(made, nullptr);
    COSInterfacePtr listener = omGetArrayElement(made, 0);
    EXPECT_EQ(nodes(listener), (std::vector<std::pair<COSInterface*, COSInterface*>> { { a, gone } }));
}

TEST_F(ListenerClassTest, ReenablingRestoresTheNodesWithoutANewListenCheck)
{
    Callback callback;
    COSInterfacePtr listener = listenTo(a, "Secret", callback);
    ASSERT_TRUE(listener);
    const std::vector<std::pair<COSInterface*, COSInterface*>> attached = { { a, a } };
    EXPECT_EQ(nodes(listener), attached);

    set(listener, "Enabled", COSValue::fromBool(false));
    EXPECT_TRUE(nodes(listener).empty());
    // The caller would be refused now; re-enabling does not ask again.
    info->secret->setListenAccess(kPrivateAccess);
    set(listener, "Enabled", COSValue::fromBool(true));
    EXPECT_EQ(nodes(listener), attached);
    fire(a, "Secret");
    EXPECT_EQ(callback.calls, 1);

    // A new event name asks again.
    expectError<ListenAccessMsgException>("DOVRIK:class:ListenRestricted",
        "Cannot listen to the 'Secret' event of class 'Watched'.",
        [&] { set(listener, "EventName", COSValue("Secret")); });
}

// The constructor's client lives only as long as its call: later checks judge the kept copy.
TEST_F(ListenerClassTest, ALaterEventNameIsJudgedByTheConstructorsCallerNotTheSetter)
{
    info->secret->setListenAccess(kPrivateAccess);
    const COSClient watchedCode(watched->getClassID(), false);
    struct Case {
        const char* label;
        bool constructedByWatchedCode;
        const COSClient* setter;
        bool refused;
    };
    const Case cases[] = {
        { "made by the class's own code, set from outside", true, COSGetPublicClient(), false },
        { "made from outside, set by the class's own code", false, &watchedCode, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Callback callback;
        auto caller = std::make_unique<COSClient>(
            c.constructedByWatchedCode ? COSClient(watched->getClassID(), false) : *COSGetPublicClient());
        COSInterfacePtr listener = listenTo(a, "Ping", callback, caller.get());
        ASSERT_TRUE(listener);
        caller.reset();
        if (c.refused) {
            expectError<ListenAccessMsgException>("DOVRIK:class:ListenRestricted",
                "Cannot listen to the 'Secret' event of class 'Watched'.",
                [&] { set(listener, "EventName", COSValue("Secret"), c.setter); });
            continue;
        }
        set(listener, "EventName", COSValue("Secret"), c.setter);
        EXPECT_EQ(nodes(listener), (std::vector<std::pair<COSInterface*, COSInterface*>> { { a, a } }));
    }
}

TEST_F(ListenerClassTest, AListenerObjectDeletedInItsOwnCallbackGoesAfterTheNotification)
{
    Callback first;
    Callback second;
    COSInterfacePtr firstListener = listenTo(a, "Ping", first);
    COSInterfacePtr secondListener = listenTo(a, "Ping", second);
    ASSERT_TRUE(firstListener && secondListener);
    bool deletedInside = false;
    const auto deleteSelf = [&](COSInterface* listener) {
        return [&, listener](vqArray_tag*, vqArray_tag*) {
            listener->destroy(COSGetPublicClient());
            deletedInside = listener->isDestroyed();
        };
    };
    first.action = deleteSelf(firstListener);
    second.action = deleteSelf(secondListener);

    fire(a, "Ping");
    EXPECT_TRUE(deletedInside);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1) << "the listener after the deleted one still runs";
    fire(a, "Ping");
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(ListenerClassTest, DeletingAListenerObjectDetachesIt)
{
    Callback callback;
    COSInterfacePtr listener
        = construct(kListener, { objects({ a, b }), text("Ping"), keep(callback.handle()) });
    ASSERT_TRUE(listener);
    listener->destroy(COSGetPublicClient());
    fire(a, "Ping");
    fire(b, "Ping");
    EXPECT_EQ(callback.calls, 0);
}

TEST_F(ListenerClassTest, AFailedAllocationWhileBuildingTheClassesRaisesOutOfMemory)
{
    testsupport::sweepAllocationFailures(
        { "listener classes", [] { COSPackage::addPackage(new NamedPackageInfo("sweep")); },
            [] {
                COSPackage* sweep = COSPackage::getPackage(COSNameID("sweep"));
                sweep->addClass(new SchemaDovrikMultiListener(false));
                COSClass::getClass(COSNameID("sweep.listener"))->checkClass(true);
                sweep->addClass(new SchemaDovrikMultiListener(true));
                COSClass::getClass(COSNameID("sweep.proplistener"))->checkClass(true);
            },
            [](bool raised) -> std::string {
                if (raised)
                    return "";
                COSClass* cls = COSClass::getClass(COSNameID("sweep.proplistener"));
                return cls && cls->getProperty(COSNameID("Object")) && cls->getProperty(COSNameID("Source"))
                    ? ""
                    : "a property is missing after a build that got through";
            } });
}

// The constructor itself, without the road around it: the road has failures of its own.
TEST_F(ListenerClassTest, AFailedAllocationWhileMakingAListenerLeavesNoNodeBehind)
{
    Callback callback;
    const COSValue inputs[]
        = { COSValue(objects({ a, b })), COSValue(text("Ping")), COSValue(keep(callback.handle())) };
    const COSMethodInfo* constructor = constructorOf(listenerClass);
    ASSERT_NE(constructor, nullptr);
    testsupport::sweepAllocationFailures({ "event.listener constructor", [] {},
        [&] {
            COSValue outputs[1] = { COSValue(static_cast<vqArray_tag*>(nullptr)) };
            int outputCount = 1;
            try {
                constructor->invoke(COSGetPublicClient(), outputCount, outputs, 3, inputs);
            } catch (...) {
                vqDestroyArray(pointerValue<vqArray_tag*>(outputs[0]));
                throw;
            }
            vqDestroyArray(pointerValue<vqArray_tag*>(outputs[0]));
        },
        [&](bool raised) -> std::string {
            if (!raised)
                return "";
            fire(a, "Ping");
            fire(b, "Ping");
            return callback.calls == 0 ? "" : "a node is left after a failed construction";
        } });
}

} // namespace
} // namespace tesk
