// The event data classes: event.EventData and its sealed subclasses, their read-only object
// properties over the event data each object owns, the public and the private constructors,
// and the objects that event data builds for listeners of the language.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSDataType.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSIterator.h>
#include <tesk/COSListener.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSParentEventData.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/COSClassInstanceEventDataI.h"
#include "foundation/NamedPackageInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/EventsEventData.h"
#include "meta/teskInitEventData.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

const char* const kSubclasses[] = { "ClassInstanceEvent", "PropertyEvent", "ParentEvent", "ChildEvent" };
const char* const kClassNames[] = { "event.EventData", "event.ClassInstanceEvent", "event.PropertyEvent",
    "event.ParentEvent", "event.ChildEvent" };

/// The event package with its five event data classes. Start-up builds it; where it has not,
/// the test does, and the fixture takes it out again.
void requireEventDataClasses()
{
    if (COSClassI::igetClass(COSNameID("event.EventData"), false))
        return;
    if (!COSPackage::getPackage(COSNameID("event")))
        COSPackage::addPackage(new NamedPackageInfo("event"));
    teskInitEventData(COSPackage::getPackage(COSNameID("event")));
}

COSClassI* eventClass(const char* name)
{
    COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
    EXPECT_TRUE(cls) << name;
    if (cls)
        cls->checkClass(true);
    return cls;
}

/// A handle class without members, for the objects events are about.
class PlainHandleInfo final : public COSClassInfo {
public:
    const char* getName() const override { return "EventSubject"; }
    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return true; }
};

/// Parent event data, as code outside the library would supply it.
class ParentMoveData final : public COSParentEventData, public COSEventDataI {
public:
    ParentMoveData(COSNameID name, COSInterface* source, COSInterface* oldParent, COSInterface* newParent)
        : COSEventDataI(std::move(name), source)
        , old_(oldParent, kInternalReference)
        , new_(newParent, kInternalReference)
    {
    }
    COSEventData* copy() const override
    {
        return new ParentMoveData(getEventID(), sourceObject(), old_, new_);
    }
    COSInterfacePtr getOldParent() const override { return COSInterfacePtr(old_, kExternalReference); }
    COSInterfacePtr getNewParent() const override { return COSInterfacePtr(new_, kExternalReference); }
    COSNameID getEventClassID() const override { return COSNameID("event.ParentEvent"); }

private:
    COSInterfacePtr old_;
    COSInterfacePtr new_;
};

/// The one object of a 1-by-1 object array; null for anything else.
COSInterface* onlyElement(const vqArray_tag* array)
{
    if (!array || !teskIsTESK(array) || vqGetNumberOfElements(array) != 1)
        return nullptr;
    return omGetArrayElement(array, 0);
}

class EventDataClassTest : public metatest::MetaObjectTest {
protected:
    void SetUp() override
    {
        MetaObjectTest::SetUp();
        requireEventDataClasses();
    }

    COSInterfacePtr subject()
    {
        COSClassI* cls = COSClassI::igetClass(COSNameID("EventSubject"), false);
        if (!cls) {
            COSClass::addGlobalClass(new PlainHandleInfo());
            cls = COSClassI::igetClass(COSNameID("EventSubject"), false);
        }
        return cls->createInstance();
    }

    /// A property of the event data object, read by the client and given back.
    struct Read {
        bool objectArray = false;
        std::size_t m = 0, n = 0;
        /// The class the array was made for, as the dispatcher knows it; 0 for none.
        int typeIndex = 0;
        COSInterface* object = nullptr;
        /// A 0-by-0 object array of class "handle".
        bool isEmptyHandleArray() const
        {
            const int handle = COSClassI::igetClass(COSNameID("handle"), false)->getDispatcherClassID();
            return objectArray && m == 0 && n == 0 && handle != 0 && typeIndex == handle;
        }
    };
    static Read read(
        COSInterfacePtr object, const char* property, const COSClient* client = COSGetPublicClient())
    {
        const COSInterfacePtr row = object->getProperty(COSNameID(property));
        EXPECT_TRUE(row) << property;
        if (!row)
            return {};
        const COSValue value = object->get(client, row);
        const auto* array = pointerValue<const vqArray_tag*>(value);
        Read seen;
        if (array && teskIsTESK(array)) {
            seen.objectArray = true;
            seen.typeIndex = vqGetCachedTypeIndex(array);
            seen.m = vqGetM(array);
            seen.n = vqGetN(array);
            seen.object = onlyElement(array);
        }
        object->release(client, row, value);
        return seen;
    }

    /// The object of the 1-by-1 array that getUserData hands out, with the array given back.
    static COSInterfacePtr wrap(COSEventData& data)
    {
        vqArray_tag* wrapped = data.getUserData();
        COSInterfacePtr object = onlyElement(wrapped);
        data.releaseUserData(wrapped);
        return object;
    }
};

TEST_F(EventDataClassTest, TheConstructedEventDataHasNoSourceAndNoName)
{
    vqArray_tag* made
        = omConstructObjectWithClient(COSNameID("event.EventData"), 0, nullptr, COSGetPublicClient());
    ASSERT_TRUE(made);
    COSInterfacePtr object = onlyElement(made);
    vqDestroyArray(made);
    ASSERT_TRUE(object);
    EXPECT_STREQ("event.EventData", object->getClass()->getClassID().getText());

    EXPECT_TRUE(read(object, "Source").isEmptyHandleArray());
    const COSInterfacePtr name = object->getProperty(COSNameID("EventName"));
    const COSValue value = object->get(COSGetPublicClient(), name);
    EXPECT_EQ(0u, value.word());
    object->release(COSGetPublicClient(), name, value);

    // delete asks the class, which keeps the object: its data is the event's.
    object->destroy(COSGetPublicClient());
    EXPECT_FALSE(object->isBeingDestroyed());
    EXPECT_TRUE(object->getData(COSNameID("event.EventData")));
}

TEST_F(EventDataClassTest, ThePublicConstructorTakesNoInputsAndNamesItsOutputObj)
{
    const COSMethodInfo* ctor = nullptr;
    COSIterator methods = eventClass("event.EventData")->getConstructor()->getMethods();
    ASSERT_TRUE(methods.hasMoreElements());
    ctor = cosiToMethod(methods.nextElement());
    ASSERT_TRUE(ctor);
    EXPECT_STREQ("EventData", ctor->getName());
    EXPECT_EQ(kPublicAccess, ctor->getMemberAccess());
    const COSMethodSignature* signature = ctor->getMethodSignature();
    ASSERT_TRUE(signature);
    EXPECT_EQ(0, signature->getNumberOfInputs());
    ASSERT_EQ(1, signature->getNumberOfOutputs());
    EXPECT_EQ(COSNameID("event.EventData"), signature->getOutputType(0));
    Enumeration<COSString> names = signature->getOutputNames();
    ASSERT_TRUE(names.hasMoreElements());
    EXPECT_STREQ("obj", names.nextElement().getText());
    // Asked again, the same signature.
    EXPECT_EQ(signature, ctor->getMethodSignature());

    // An output without an object under construction is an error, not a crash.
    int outputCount = 0;
    COSValue outputs[] = { COSValue() };
    expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
        [&] { ctor->invoke(COSGetPublicClient(), outputCount, outputs, 0, nullptr); });
}

/// The direct superclasses of a class, in order.
std::vector<std::string> superclassesOf(COSClassI* cls)
{
    std::vector<std::string> names;
    for (Enumeration<COSNameID> it = cls->getSuperclasses(); it.hasMoreElements();)
        names.emplace_back(it.nextElement().getText());
    return names;
}

TEST_F(EventDataClassTest, TheSubclassesAreSealedWithPrivateConstructors)
{
    EXPECT_FALSE(eventClass("event.EventData")->isSealed());
    EXPECT_EQ((std::vector<std::string> { "handle" }), superclassesOf(eventClass("event.EventData")));
    for (const char* shortName : kSubclasses) {
        const std::string name = std::string("event.") + shortName;
        SCOPED_TRACE(name);
        COSClassI* cls = eventClass(name.c_str());
        ASSERT_TRUE(cls);
        EXPECT_TRUE(cls->isSealed());
        EXPECT_EQ((std::vector<std::string> { "event.EventData" }), superclassesOf(cls));
        EXPECT_TRUE(cls->isHandleClass());
        EXPECT_STREQ("Contains information about an event", cls->getInfo()->getDescription());

        COSIterator methods = cls->getConstructor()->getMethods();
        ASSERT_TRUE(methods.hasMoreElements());
        const COSMethodInfo* ctor = cosiToMethod(methods.nextElement());
        ASSERT_TRUE(ctor);
        EXPECT_STREQ(shortName, ctor->getName());
        EXPECT_EQ(kPrivateAccess, ctor->getMemberAccess());
        EXPECT_EQ(COSNameID(name.c_str()), ctor->getMethodSignature()->getOutputType(0));

        expectError<MethodAccessMsgException>("DOVRIK:class:MethodRestricted",
            "Cannot access the method '" + std::string(shortName) + "' of class '" + name + "'.",
            [&] { omConstructObjectWithClient(COSNameID(name.c_str()), 0, nullptr, COSGetPublicClient()); });
    }
}

void deriveFrom(const char* superclass, COSClass* cls)
{
    cls->addSuperclass(COSNameID(superclass), false, 0, true);
}

TEST_F(EventDataClassTest, OnlyEventDataItselfCanBeSubclassed)
{
    COSClassI* derived
        = metatest::defineClass("MyEventData", [](COSClass* c) { deriveFrom("event.EventData", c); });
    ASSERT_TRUE(derived);
    EXPECT_EQ((std::vector<std::string> { "event.EventData" }), superclassesOf(derived));

    expectError<SealedClassMsgException>(
        "DOVRIK:class:sealed", "Class 'event.PropertyEvent' is sealed and cannot be subclassed.", [] {
            COSGenericClass::createNewGenericClass(
                COSString("MyPropertyEvent"), [](COSGenericClass*, COSClass* c, const COSClient*) {
                    deriveFrom("event.PropertyEvent", c);
                });
            COSClassI::igetClass(COSNameID("MyPropertyEvent"), false)->checkClass(true);
        });
}

TEST_F(EventDataClassTest, EveryPropertyIsReadableByAllAndSetByNone)
{
    const struct {
        const char* cls;
        const char* property;
        const char* type;
    } rows[] = {
        { "event.EventData", "Source", "any" },
        { "event.EventData", "EventName", "string" },
        { "event.ClassInstanceEvent", "Instance", "any" },
        { "event.PropertyEvent", "AffectedObject", "handle scalar" },
        { "event.ParentEvent", "OldParent", "any" },
        { "event.ParentEvent", "NewParent", "any" },
        { "event.ChildEvent", "Child", "any" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.property);
        COSClassI* cls = eventClass(row.cls);
        ASSERT_TRUE(cls);
        const COSPropInfo* p = cosiToProp(cls->getProperty(COSNameID(row.property)));
        ASSERT_TRUE(p);
        EXPECT_EQ(metatest::bitsOf(3012), metatest::attributeAnswers(*p));
        EXPECT_EQ(kPublicAccess, p->getMemberGetAccess());
        EXPECT_EQ(kPrivateAccess, p->getMemberSetAccess());
        EXPECT_EQ(nullptr, p->getDescription());
        EXPECT_STREQ(row.type, cosiToType(p->getDataType())->getName());
    }
    // A subclass lists its own properties in their order.
    std::vector<std::string> names;
    for (COSIterator it = eventClass("event.ParentEvent")->getProperties(); it.hasMoreElements();)
        names.emplace_back(cosiToProp(it.nextElement())->getName());
    EXPECT_EQ((std::vector<std::string> { "OldParent", "NewParent" }), names);
}

TEST_F(EventDataClassTest, SettingAPropertyFailsEvenFromInsideTheClass)
{
    COSInterfacePtr source = subject();
    COSPropertyEventDataI data(COSInterface::getPostSetEvent(), source, source);
    COSInterfacePtr object = wrap(data);
    ASSERT_TRUE(object);
    const struct {
        const char* property;
        const char* definingClass;
    } rows[] = {
        // Inherited properties name the class that defines them.
        { "EventName", "event.EventData" },
        { "Source", "event.EventData" },
        { "AffectedObject", "event.PropertyEvent" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.property);
        COSClassI* own = eventClass(row.definingClass);
        vqArray_tag* value = vqCreateDoubleMatrix(1, 1, vqReal);
        expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited",
            "Setting the '" + std::string(row.property) + "' property of the '" + row.definingClass
                + "' class is not allowed.",
            [&] {
                object->set(own->getClient(), object->getProperty(COSNameID(row.property)), COSValue(value));
            });
        vqDestroyArray(value);
    }
}

TEST_F(EventDataClassTest, EachKindOfEventDataIsWrappedByItsClass)
{
    COSInterfacePtr source = subject();
    COSInterfacePtr other = subject();
    COSInterfacePtr third = subject();
    COSEventDataI plain(COSInterface::getObjectBeingDestroyedEvent(), source);
    COSClassInstanceEventDataI instance(COSNameID("InstanceCreated"), source, other);
    COSPropertyEventDataI property(COSInterface::getPostSetEvent(), source, other);
    COSChildEventDataI child(COSInterface::getObjectChildAddedEvent(), source, other);
    ParentMoveData parent(COSNameID("ParentChanged"), source, other, third);
    const struct {
        COSEventData* data;
        const char* className;
        const char* property; // the object the class shows besides its source; null for none
    } rows[] = {
        { &plain, "event.EventData", nullptr },
        { &instance, "event.ClassInstanceEvent", "Instance" },
        { &property, "event.PropertyEvent", "AffectedObject" },
        { &child, "event.ChildEvent", "Child" },
        { &parent, "event.ParentEvent", "OldParent" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        COSInterfacePtr object = wrap(*row.data);
        ASSERT_TRUE(object);
        EXPECT_STREQ(row.className, object->getClass()->getClassID().getText());
        // One data word answers for every class of the chain.
        EXPECT_EQ(object->getData(COSNameID(row.className)), object->getData(COSNameID("event.EventData")));

        const Read seenSource = read(object, "Source");
        EXPECT_EQ(static_cast<COSInterface*>(source), seenSource.object);
        EXPECT_EQ(1u, seenSource.m * seenSource.n);
        const COSInterfacePtr name = object->getProperty(COSNameID("EventName"));
        const COSValue value = object->get(COSGetPublicClient(), name);
        EXPECT_STREQ(row.data->getEventID().getText(), pointerValue<const char*>(value));
        object->release(COSGetPublicClient(), name, value);
        if (row.property) {
            EXPECT_EQ(static_cast<COSInterface*>(other), read(object, row.property).object);
        }
    }
    EXPECT_EQ(static_cast<COSInterface*>(third), read(wrap(parent), "NewParent").object);
}

// The object properties show what these getters hand out: all of one kind, the kind the
// language holds.
TEST_F(EventDataClassTest, EveryGetterOfTheLibrarysEventDataHandsOutAnExternalReference)
{
    COSInterfacePtr source = subject();
    COSInterfacePtr other = subject();
    const COSClassInstanceEventDataI instance(COSNameID("InstanceCreated"), source, other);
    const COSPropertyEventDataI property(COSInterface::getPostSetEvent(), source, other);
    const COSChildEventDataI child(COSInterface::getObjectChildAddedEvent(), source, other);
    const struct {
        const char* getter;
        COSInterfacePtr reference;
    } rows[] = {
        { "getSource", instance.getSource() },
        { "getInstance", instance.getInstance() },
        { "getAffectedObject", property.getAffectedObject() },
        { "getChild", child.getChild() },
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(row.reference) << row.getter;
        EXPECT_EQ(kExternalReference, row.reference.getReferenceType()) << row.getter;
    }
}

// The instance is shown while it is being destroyed, when the language holds no reference to it.
TEST_F(EventDataClassTest, InstanceEventsShowTheirInstanceAlsoWhileItIsDestroyed)
{
    struct Listener : COSListenerOp {
        explicit Listener(std::vector<std::pair<std::string, COSInterface*>>& log)
            : log_(log)
        {
        }
        void execute(COSEventData* data) override
        {
            COSInterfacePtr event = wrap(*data);
            log_.emplace_back(data->getEventID().getText(), event ? read(event, "Instance").object : nullptr);
        }
        std::vector<std::pair<std::string, COSInterface*>>& log_;
    };
    COSInterfacePtr object = subject();
    COSClassI* cls = COSClassI::from(object->getClass());
    std::vector<std::pair<std::string, COSInterface*>> log;
    COSListener* listener = COSListener::createListener(new Listener(log));
    COSInterfacePtr meta = COSClassI::igetClassInterface(cls->getClassID(), false);
    for (const char* event : { "InstanceCreated", "InstanceDestroyed" })
        listener->attach(meta, meta, COSNameID(event));

    cls->notifyInstanceCreated(object);
    COSInterface* const raw = object;
    object = nullptr;
    listener->destroy();
    using Log = std::vector<std::pair<std::string, COSInterface*>>;
    EXPECT_EQ((Log { { "InstanceCreated", raw }, { "InstanceDestroyed", raw } }), log);
}

TEST_F(EventDataClassTest, AnObjectWithoutEventDataShowsNoObjects)
{
    const struct {
        const char* cls;
        const char* property;
    } rows[] = {
        { "event.EventData", "Source" },
        { "event.ClassInstanceEvent", "Instance" },
        { "event.PropertyEvent", "AffectedObject" },
        { "event.ParentEvent", "OldParent" },
        { "event.ParentEvent", "NewParent" },
        { "event.ChildEvent", "Child" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.property);
        COSClassI* cls = eventClass(row.cls);
        COSInterfacePtr bare = cls->getInstanceInterface();
        cls->allocateInstance(bare);
        bare->activate();
        EXPECT_TRUE(read(bare, row.property).isEmptyHandleArray());
        COSPropInfo* p = cosiToProp(cls->getProperty(COSNameID(row.property)));
        EXPECT_FALSE(p->getInterfaces(COSGetPublicClient(), bare).hasMoreElements());
    }
    COSClassI* cls = eventClass("event.EventData");
    COSInterfacePtr bare = cls->getInstanceInterface();
    cls->allocateInstance(bare);
    expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
        [&] { bare->get(COSGetPublicClient(), bare->getProperty(COSNameID("EventName"))); });
}

TEST_F(EventDataClassTest, EventDataOfAnotherKindShowsNoObject)
{
    // A plain event wrapped by a subclass, as a caller outside the library could attach it.
    COSInterfacePtr source = subject();
    COSClassI* cls = eventClass("event.ChildEvent");
    COSInterfacePtr object = cls->getInstanceInterface();
    cls->allocateInstance(object);
    object->setData(cls->getClassID(), static_cast<COSEventData*>(new COSEventDataI(COSNameID("E"), source)));
    object->activate();
    EXPECT_TRUE(read(object, "Child").isEmptyHandleArray());
    EXPECT_EQ(static_cast<COSInterface*>(source), read(object, "Source").object);
}

TEST_F(EventDataClassTest, ObjectPropertiesTellCycleDetectionTheirObject)
{
    COSInterfacePtr source = subject();
    COSInterfacePtr affected = subject();
    auto* sourceInstance = static_cast<COSInterfaceI*>(static_cast<COSInterface*>(source));
    COSPropertyEventDataI data(COSInterface::getPostSetEvent(), source, affected);
    COSInterfacePtr object = wrap(data);
    ASSERT_TRUE(object);
    COSClassI* cls = eventClass("event.PropertyEvent");
    for (const auto& [property, expected] : { std::pair { "Source", static_cast<COSInterface*>(source) },
             std::pair { "AffectedObject", static_cast<COSInterface*>(affected) } }) {
        SCOPED_TRACE(property);
        COSPropInfo* p = cosiToProp(cls->getProperty(COSNameID(property)));
        Enumeration<COSInterface*> objects = p->getInterfaces(COSGetPublicClient(), object);
        ASSERT_TRUE(objects.hasMoreElements());
        EXPECT_EQ(expected, objects.nextElement());
        EXPECT_FALSE(objects.hasMoreElements());
        EXPECT_FALSE(p->getDVArrays(COSGetPublicClient(), object).hasMoreElements());
    }
    EXPECT_FALSE(sourceInstance->hasDeletionHold());
    // The event data's own reference is the last one: reading the source must not end it.
    COSInterface* const raw = source;
    source = nullptr;
    COSPropInfo* sourceRow = cosiToProp(cls->getProperty(COSNameID("Source")));
    Enumeration<COSInterface*> objects = sourceRow->getInterfaces(COSGetPublicClient(), object);
    ASSERT_TRUE(objects.hasMoreElements());
    EXPECT_EQ(raw, objects.nextElement());
    EXPECT_FALSE(raw->isDestroyed());
    // EventName holds no objects.
    COSPropInfo* name = cosiToProp(cls->getProperty(COSNameID("EventName")));
    EXPECT_FALSE(name->getInterfaces(COSGetPublicClient(), object).hasMoreElements());
}

TEST_F(EventDataClassTest, APostSetEventReachesTheLanguageAsAPropertyEvent)
{
    // A class with one observable property; its PostSet, heard by a listener that builds the
    // object the language would receive.
    COSClassI* cls = metatest::defineClass("Observed",
        [](COSClass* c) { metatest::addGenericProperty(c, "Level")->setListenerSetAllowed(true); });
    ASSERT_TRUE(cls);
    COSInterfacePtr observed = cls->createInstance();
    COSInterfacePtr level = metatest::propertyMeta(cls, "Level");

    struct Received {
        std::string className;
        COSInterface* affected = nullptr;
        COSInterface* source = nullptr;
    };
    struct Listener : COSListenerOp {
        explicit Listener(std::vector<Received>& log)
            : log_(log)
        {
        }
        void execute(COSEventData* data) override
        {
            COSInterfacePtr event = wrap(*data);
            Received seen;
            if (event) {
                seen.className = event->getClass()->getClassID().getText();
                seen.affected = read(event, "AffectedObject").object;
                seen.source = read(event, "Source").object;
            }
            log_.push_back(seen);
        }
        std::vector<Received>& log_;
    };
    std::vector<Received> log;
    COSListener* listener = COSListener::createListener(new Listener(log));
    listener->attach(observed, level, COSInterface::getPostSetEvent());
    observed->set(COSGetPublicClient(), level, COSValue::fromWord(7));
    listener->destroy();

    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("event.PropertyEvent", log[0].className);
    EXPECT_EQ(static_cast<COSInterface*>(observed), log[0].affected);
    EXPECT_EQ(static_cast<COSInterface*>(level), log[0].source);
}

TEST_F(EventDataClassTest, RunningOutOfMemoryWhileBuildingTheClassesRaisesAndLeaksNothing)
{
    testsupport::sweepAllocationFailures({ "event data classes",
        [] {
            // A package of its own, so that the build starts from nothing.
            COSPackage::removePackage(COSNameID("event"));
            COSPackage::addPackage(new NamedPackageInfo("event"));
        },
        [] {
            teskInitEventData(COSPackage::getPackage(COSNameID("event")));
            for (const char* name : kClassNames) {
                if (COSClassI* cls = COSClassI::igetClass(COSNameID(name), false)) {
                    cls->checkClass(true);
                    // The constructors build their signatures when first asked.
                    cosiToMethod(cls->getConstructor()->getMethods().nextElement())->getMethodSignature();
                }
            }
        },
        [](bool raised) -> std::string {
            if (raised)
                return "";
            for (const char* name : kClassNames) {
                COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
                if (!cls || !cls->isInitialized())
                    return std::string(name) + " is missing after a build that got through";
            }
            return "";
        } });
}

TEST_F(EventDataClassTest, RunningOutOfMemoryWhileMakingOrReadingAnEventDataObjectLeaksNothing)
{
    // The constructor itself, on an object the road would have made.
    static COSInterfacePtr constructed;
    static vqArray_tag* output = nullptr;
    testsupport::sweepAllocationFailures({ "event.EventData constructor",
        [] {
            COSClassI* cls = eventClass("event.EventData");
            constructed = cls->getInstanceInterface();
            cls->allocateInstance(constructed);
            output = omCreateCOSInterfaceScalar(constructed);
        },
        [] {
            const COSMethodInfo* ctor
                = cosiToMethod(eventClass("event.EventData")->getConstructor()->getMethods().nextElement());
            int outputCount = 1;
            COSValue outputs[] = { COSValue(output) };
            ctor->invoke(COSGetPublicClient(), outputCount, outputs, 0, nullptr);
        },
        [](bool raised) -> std::string {
            const bool attached = constructed->getData(COSNameID("event.EventData")) != nullptr;
            return attached == !raised ? ""
                                       : "the event data is attached only when the constructor got through";
        } });
    vqDestroyArray(output);
    constructed = nullptr;

    static COSInterfacePtr source;
    static COSInterfacePtr affected;
    testsupport::sweepAllocationFailures({ "property event read by the language",
        [this] {
            source = subject();
            affected = subject();
        },
        [] {
            COSPropertyEventDataI data(COSInterface::getPostSetEvent(), source, affected);
            COSInterfacePtr object = wrap(data);
            for (const char* property : { "Source", "EventName", "AffectedObject" }) {
                const COSInterfacePtr row = object->getProperty(COSNameID(property));
                object->release(COSGetPublicClient(), row, object->get(COSGetPublicClient(), row));
            }
        },
        [](bool) { return std::string(); } });
    source = nullptr;
    affected = nullptr;
}

} // namespace
} // namespace tesk
