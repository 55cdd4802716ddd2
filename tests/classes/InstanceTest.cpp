// Instances of a class: counts and data blocks, the choice of the default
// constructor, property defaults, the delete methods and the instance events.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSConstructorInfo.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSListener.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSModule.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/COSClassInstanceEventDataI.h"
#include "classes/ClientTracker.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ExecutionFrames.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

namespace keys = component_DOVRIK::catalog_class;

std::vector<std::string>& events()
{
    static std::vector<std::string> log;
    return log;
}

class CountingModule : public COSModule {
public:
    void incrUseCount() override { ++increments; }
    void decrUseCount() override { ++decrements; }
    int increments = 0;
    int decrements = 0;
};

/// A class whose body adds its superclasses and members, and which logs
/// the data blocks it hands out and takes back.
class RecordingInfo : public COSClassInfo {
public:
    using Body = std::function<void(COSClass*)>;

    RecordingInfo(const char* name, Body body, bool handle)
        : name_(name)
        , body_(std::move(body))
        , handle_(handle)
    {
    }

    const char* getName() const override { return name_.c_str(); }
    void initializeClass(COSClass* cls, const COSClient*) override
    {
        if (body_)
            body_(cls);
    }
    void* allocateInstance(COSInterface*) override
    {
        events().push_back("+" + name_);
        return &block_;
    }
    void deallocateInstance(COSInterface*, void*) override { events().push_back("-" + name_); }
    bool isHandleClass() const override { return handle_; }
    bool isLocked() const override { return false; }
    COSModule* getModule() override { return module; }

    COSModule* module = nullptr;

private:
    std::string name_;
    Body body_;
    bool handle_;
    int block_ = 0;
};

using MethodBody = std::function<void(const COSClient*, int&, COSValue*, int, const COSValue*)>;

class BodyImpl : public COSMethodImpl {
public:
    explicit BodyImpl(MethodBody body)
        : body_(std::move(body))
    {
    }
    void invoke(
        const COSClient* client, int& nout, COSValue* outputs, int nin, const COSValue* inputs) override
    {
        body_(client, nout, outputs, nin, inputs);
    }

private:
    MethodBody body_;
};

COSMethodInfo* makeMethod(const char* name, int inputs, bool variable, int outputs, MethodBody body)
{
    COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
    for (int i = 0; i < inputs; ++i)
        signature->addInput(COSNameID("any"));
    if (variable)
        signature->setVariableInputs();
    for (int i = 0; i < outputs; ++i)
        signature->addOutput(COSNameID("any"));
    return COSGenericMethod::createNewGenericMethod(
        COSString(name), signature, new BodyImpl(std::move(body)));
}

class InstanceTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        events().clear();
    }

    static COSClassI* define(const char* name, RecordingInfo::Body body = {}, bool handle = false)
    {
        return addGlobal(new RecordingInfo(name, std::move(body), handle));
    }
    static RecordingInfo::Body superclasses(std::vector<const char*> names)
    {
        return [names](COSClass* cls) {
            for (const char* name : names)
                cls->addSuperclass(COSNameID(name), false, 0, true);
        };
    }
    /// An entry pushed under the code a test runs, so that the test can see
    /// the stack return to it.
    static const ClientData& sentinel()
    {
        static const COSClient marker;
        static const ClientData entry { &marker, 4242 };
        return entry;
    }
};

TEST_F(InstanceTest, ClientTrackerPushesTheDispatcherDepthPlusItsOffset)
{
    COSContextI* context = COSContextI::igetThreadContext();
    const COSClient client;
    {
        ClientTracker tracker(&client, 1);
        EXPECT_EQ((ClientData { &client, -1 }), context->getTopClient());
    }
    mdsim::DispatcherScope dispatcher;
    testsupport::inFrames(3, [&] {
        ClientTracker language(&client, 1);
        EXPECT_EQ((ClientData { &client, 4 }), context->getTopClient());
        ClientTracker library(&client, 0);
        EXPECT_EQ((ClientData { &client, 3 }), context->getTopClient());
    });
    EXPECT_EQ((ClientData { context->getPublicClient(), 0 }), context->getTopClient());
}

TEST_F(InstanceTest, DiamondCountsEachPathAndBlocksAreFreedInReverse)
{
    COSClassI* a = define("A");
    COSClassI* b = define("B", superclasses({ "A" }));
    COSClassI* c = define("C", superclasses({ "A" }));
    COSClassI* d = define("D", superclasses({ "B", "C" }));

    COSInterfacePtr object = d->createInstance();
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->isConstructed());
    EXPECT_EQ(2u, a->getInstanceCount());
    EXPECT_EQ(1u, b->getInstanceCount());
    EXPECT_EQ(1u, c->getInstanceCount());
    EXPECT_EQ(1u, d->getInstanceCount());

    ASSERT_GE(d->getNumberOfDataClasses(), 2u);
    std::vector<std::string> allocated;
    for (std::size_t i = 0; i < d->getNumberOfDataClasses(); ++i)
        allocated.push_back(std::string("+") + d->getDataClass(i).getText());
    EXPECT_EQ(allocated, events());

    events().clear();
    object = nullptr;
    std::vector<std::string> freed;
    for (auto it = allocated.rbegin(); it != allocated.rend(); ++it)
        freed.push_back("-" + it->substr(1));
    EXPECT_EQ(freed, events());
    for (COSClassI* cls : { a, b, c, d })
        EXPECT_EQ(0u, cls->getInstanceCount()) << cls->getName();
}

TEST_F(InstanceTest, SingleDataClassAndModuleUseAcrossTheCountFromZeroBackToZero)
{
    CountingModule module;
    auto* info = new RecordingInfo("Single", {}, false);
    info->module = &module;
    COSClassI* cls = addGlobal(info);

    // An instance that was never allocated is not freed and not uncounted.
    COSInterfacePtr bare = cls->getInstanceInterface();
    cls->deallocateInstance(bare);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(0u, cls->getInstanceCount());

    COSInterfacePtr first = cls->createInstance();
    COSInterfacePtr second = cls->createInstance();
    EXPECT_EQ(2u, cls->getInstanceCount());
    EXPECT_EQ(1, module.increments);
    first = nullptr;
    EXPECT_EQ(0, module.decrements);
    second = nullptr;
    EXPECT_EQ(1, module.decrements);
    EXPECT_EQ((std::vector<std::string> { "+Single", "+Single", "-Single", "-Single" }), events());
    bare = nullptr;
}

struct Shape {
    int inputs;
    bool variable;
    int outputs = 0;
};

struct ChoiceCase {
    const char* className;
    std::vector<Shape> constructors;
    /// Index of the constructor that runs; -1 for none.
    int chosen;
};

TEST_F(InstanceTest, DefaultConstructorChoice)
{
    const ChoiceCase cases[] = {
        { "TwoAndVariable", { { 2, false }, { 0, true } }, 1 },
        { "LastVariableWins", { { 2, false }, { 1, true }, { 1, false }, { 2, true } }, 3 },
        // Guards a zero-input signature with the variable flag being ranked as variable.
        { "ZeroInputsWithVariableFlagWinsAtOnce", { { 1, true }, { 0, true }, { 0, false } }, 1 },
        { "FirstZeroInputWins", { { 2, false }, { 0, false }, { 0, true }, { 0, false, 1 } }, 1 },
        { "OnlyTwoInputs", { { 2, false } }, 0 },
        { "NoConstructors", {}, -1 },
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.className);
        std::vector<int> ran;
        COSInterface* seenObject = nullptr;
        bool constructedInside = true;
        std::string className = c.className;
        COSClassI* cls = define(c.className, [&, className](COSClass* built) {
            for (std::size_t i = 0; i < c.constructors.size(); ++i) {
                Shape const shape = c.constructors[i];
                built->addMethod(makeMethod(className.c_str(), shape.inputs, shape.variable, shape.outputs,
                    [&, i](const COSClient*, int&, COSValue* outputs, int nin, const COSValue*) {
                        ran.push_back(static_cast<int>(i));
                        EXPECT_EQ(0, nin);
                        auto* array = pointerValue<vqArray_tag*>(outputs[0]);
                        ASSERT_TRUE(teskIsTESK(array));
                        COSInterfacePtr element = omGetArrayElement(array, 0);
                        seenObject = element;
                        constructedInside = element->isConstructed();
                    }));
            }
        });
        COSInterfacePtr object = cls->createInstance();
        ASSERT_TRUE(object);
        EXPECT_TRUE(object->isConstructed());
        if (c.chosen < 0) {
            EXPECT_TRUE(ran.empty());
            continue;
        }
        EXPECT_EQ(std::vector<int> { c.chosen }, ran);
        EXPECT_EQ(static_cast<COSInterface*>(object), seenObject);
        EXPECT_FALSE(constructedInside);
    }
}

TEST_F(InstanceTest, SuperclassConstructorsGivenFirstThenDefaultsAndOtherNamesSkipped)
{
    auto constructorOf = [](const char* name) {
        return [name](COSClass* cls) {
            cls->addMethod(makeMethod(
                name, 0, true, 0, [name](const COSClient*, int&, COSValue*, int nin, const COSValue*) {
                    events().push_back(std::string(name) + "/" + std::to_string(nin));
                }));
        };
    };
    define("S1", constructorOf("S1"));
    COSClassI* s2 = define("S2", constructorOf("S2"));
    define("S3", constructorOf("S3"));
    define("Far", constructorOf("Far"));
    define("Near", superclasses({ "Far" }));
    COSClassI* cls = define("Sub", superclasses({ "S1", "S2", "S3", "Near" }));
    cls->checkClass(true);
    COSInterfacePtr object = cls->getInstanceInterface();

    COSMethodList* list = s2->getConstructor();
    COSMethodInfo* given = cosiToMethod(list->getMethods().nextElement());
    COSValue input = COSValue::fromInt(5);
    COSConstructorInfo infos[] = {
        { COSNameID("S2"), given, 0, nullptr, 1, &input },
        // Not a direct superclass, and not a class at all: neither is called.
        { COSNameID("Far"), given, 0, nullptr, 1, &input },
        { COSNameID("Nobody"), given, 0, nullptr, 1, &input },
    };
    cls->callSuperclassConstructors(object, 3, infos, true);
    // Near has no constructor of its own to reach Far's.
    EXPECT_EQ((std::vector<std::string> { "S2/1", "S1/0", "S3/0" }), events());
    EXPECT_EQ(-1, cls->getSuperclassDataSpec(COSNameID("Nobody")).blockIndex);

    // A name that is no direct superclass leaves no entry in the superclass
    // table: once the caller's info is gone, nothing holds the name.
    events().clear();
    {
        COSConstructorInfo stray { COSNameID("NeverASuperclass"), given, 0, nullptr, 1, &input };
        cls->callSuperclassConstructors(object, 1, &stray, false);
    }
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(COSDictionary::queryNameID("NeverASuperclass").isEmpty());
}

TEST_F(InstanceTest, LoadConstructorsReachThroughSuperclassesNotConstructedOnLoad)
{
    auto* t = COSGenericClass::createNewGenericClass(
        COSString("T"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
            cls->addMethod(makeMethod("T", 0, false, 0,
                [](const COSClient*, int&, COSValue*, int, const COSValue*) { events().push_back("T"); }));
        });
    t->setConstructedOnLoad(true);
    COSGenericClass::createNewGenericClass(
        COSString("S"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
            cls->addSuperclass(COSNameID("T"), false, 0, true);
            cls->addMethod(makeMethod("S", 0, false, 0,
                [](const COSClient*, int&, COSValue*, int, const COSValue*) { events().push_back("S"); }));
        });
    COSClassI* loaded = define("Loaded", superclasses({ "S" }));
    COSInterfacePtr object = loaded->getInstanceInterface();
    loaded->callLoadConstructors(object);
    EXPECT_EQ(std::vector<std::string> { "T" }, events());
}

/// A stored property whose raw store can be made to fail, and which counts
/// the stores that go through the checked road.
class DefaultProp : public COSGenericPropI {
public:
    DefaultProp(const char* name, std::uint64_t factoryDefault)
        : COSGenericPropI(COSString(name), COSNameID("w"), COSNameID())
    {
        setFactoryDefault(COSValue::fromWord(factoryDefault));
    }
    void setValue(COSInterface* object, COSValue value) override
    {
        ++checkedStores;
        COSGenericPropI::setValue(object, value);
    }
    void setRawValue(COSInterface* object, COSValue value) override
    {
        if (fail)
            throwError<RequireScalarMsgException>("Raw");
        COSGenericPropI::setRawValue(object, value);
    }
    int checkedStores = 0;
    bool fail = false;
};

std::vector<DefaultProp*>& defaultProps()
{
    static std::vector<DefaultProp*> made;
    return made;
}

TEST_F(InstanceTest, FactoryDefaultsAreStoredRawAndAFailedStoreNamesPropertyAndClass)
{
    COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
    defaultProps().clear();
    COSGenericClass::createNewGenericClass(
        COSString("Defaults"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
            for (auto [name, value] : { std::pair { "First", 7u }, std::pair { "Second", 9u } }) {
                auto* prop = new DefaultProp(name, value);
                // Neither access nor listeners may matter to defaults.
                prop->setMemberSetAccess(kPrivateAccess);
                prop->setListenerSetAllowed(true);
                defaultProps().push_back(prop);
                cls->addProperty(prop);
            }
        });
    COSClassI* cls = COSClassI::igetClass(COSNameID("Defaults"), false);
    COSInterfacePtr object = cls->createInstance();
    ASSERT_TRUE(object);
    EXPECT_EQ(7u, defaultProps()[0]->getRawValue(object).word());
    EXPECT_EQ(9u, defaultProps()[1]->getRawValue(object).word());
    EXPECT_EQ(0, defaultProps()[0]->checkedStores + defaultProps()[1]->checkedStores);

    defaultProps()[1]->fail = true;
    // An inherited default is named by the class that defines it.
    COSGenericClass::createNewGenericClass(
        COSString("SubDefaults"), [](COSGenericClass*, COSClass* sub, const COSClient*) {
            sub->addSuperclass(COSNameID("Defaults"), false, 0, true);
        });
    COSClassI* sub = COSClassI::igetClass(COSNameID("SubDefaults"), false);
    for (COSClassI* built : { cls, sub }) {
        SCOPED_TRACE(built->getName());
        COSInterfacePtr bare = built->getInstanceInterface();
        built->allocateInstance(bare);
        expectError<IllegalInitialValueMsgException>(keys::key_IllegalInitialValue().getName(),
            "Invalid default value for property 'Second' in class 'Defaults':\nValue must be a scalar.",
            [&] { bare->init(); });
        // The defaults stored before the failure stay.
        EXPECT_EQ(7u, defaultProps()[0]->getRawValue(bare).word());
    }
}

/// A delete method with one input and no outputs that logs its class, the
/// top of the client stack and whether that is the class's own client.
COSMethodInfo* logDelete(const char* owner, bool raise = false)
{
    std::string name = owner;
    return makeMethod("delete", 1, false, 0,
        [name, raise](const COSClient* client, int&, COSValue*, int nin, const COSValue* inputs) {
            COSClassI* cls = COSClassI::igetClass(COSNameID(name.c_str()), false);
            ClientData top = COSContextI::igetThreadContext()->getTopClient();
            bool ownOnTop = top.client == cls->getClient() && client == cls->getClient();
            bool objectGiven = nin == 1 && teskIsTESK(pointerValue<vqArray_tag*>(inputs[0]));
            events().push_back(name + (ownOnTop ? " own" : " other") + (objectGiven ? "" : " noobject"));
            if (raise)
                throw std::runtime_error("delete failed");
        });
}

TEST_F(InstanceTest, DeleteMethodsRunPerClassWithTheirOwnClientAndFailuresDoNotStopThem)
{
    define(
        "HBase",
        [](COSClass* cls) {
            // Two inputs: not a destructor; the one after it is.
            cls->addMethod(makeMethod(
                "delete", 2, false, 0, [](const COSClient*, int&, COSValue*, int, const COSValue*) {
                    events().push_back("HBase two-input");
                }));
            cls->addMethod(logDelete("HBase"));
        },
        true);
    COSClassI* derived = define(
        "HDerived",
        [](COSClass* cls) {
            cls->addSuperclass(COSNameID("HBase"), false, 0, true);
            cls->addMethod(logDelete("HDerived", true));
        },
        true);

    COSContextI* context = COSContextI::igetThreadContext();
    context->pushClient(sentinel());
    COSInterfacePtr object = derived->createInstance();
    ASSERT_TRUE(object);
    events().clear();
    EXPECT_NO_THROW(object = nullptr);
    std::erase_if(events(), [](const std::string& entry) { return entry[0] == '-'; });
    EXPECT_EQ((std::vector<std::string> { "HDerived own", "HBase own" }), events());
    EXPECT_EQ(sentinel(), context->getTopClient());
    context->popClient();
    EXPECT_EQ(0u, derived->getInstanceCount());
}

TEST_F(InstanceTest, NoDestructorForValueClassesOrWithoutAOneInputDelete)
{
    COSClassI* value = define("ValueKind", [](COSClass* cls) { cls->addMethod(logDelete("ValueKind")); });
    COSClassI* wide = define(
        "WideDelete",
        [](COSClass* cls) {
            cls->addMethod(makeMethod(
                "delete", 2, false, 0, [](const COSClient*, int&, COSValue*, int, const COSValue*) {
                    events().push_back("WideDelete");
                }));
        },
        true);
    for (COSClassI* cls : { value, wide }) {
        COSInterfacePtr object = cls->createInstance();
        events().clear();
        cls->destroyInstance(object);
        EXPECT_TRUE(events().empty()) << cls->getName();
    }
}

/// Logs the source's class name and the instance of each class-instance event.
class InstanceWatcher : public COSListenerOp {
public:
    explicit InstanceWatcher(std::vector<std::pair<std::string, COSInterface*>>& seen)
        : seen_(seen)
    {
    }
    void execute(COSEventData* data) override
    {
        auto* event = dynamic_cast<COSClassInstanceEventData*>(data);
        ASSERT_NE(nullptr, event);
        COSClassI* source = cosiToClass(data->getSource());
        seen_.emplace_back(
            std::string(data->getEventID().getText()) + ":" + (source ? source->getName() : "?"),
            static_cast<COSInterface*>(event->getInstance()));
    }

private:
    std::vector<std::pair<std::string, COSInterface*>>& seen_;
};

// Guards the plan of a class keeping the delete methods it found before a superclass changed.
TEST_F(InstanceTest, DeleteMethodGivenToASuperclassAfterInstancesExistRuns)
{
    COSClassI* base = define("LateBase", {}, true);
    COSClassI* derived = define("LateDerived", superclasses({ "LateBase" }), true);
    derived->createInstance();
    base->addMethod(logDelete("LateBase"));
    base->updateClass();
    events().clear();
    derived->createInstance();
    std::erase_if(events(), [](const std::string& entry) { return entry[0] == '-' || entry[0] == '+'; });
    EXPECT_EQ((std::vector<std::string> { "LateBase own" }), events());
}

/// One double property, "Value", whose factory default is 1.5.
void addDefaultedDouble(COSGenericClass*, COSClass* cls, const COSClient*)
{
    COSGenericProp* value
        = COSGenericProp::createNewGenericProp(COSString("Value"), COSNameID("double scalar"), COSNameID());
    cls->addProperty(value);
    value->setFactoryDefault(COSValue::fromDouble(1.5));
}

COSClassI* defineDefaultedHandle(const char* name)
{
    COSGenericClass::createNewGenericClass(COSString(name), &addDefaultedDouble)->setHandleClass(true);
    COSClassI* cls = classtest::classOf(name);
    cls->checkClass(true);
    return cls;
}

COSGenericPropI* valueProperty(COSInterface* object)
{
    return static_cast<COSGenericPropI*>(cosiToProp(object->getProperty(COSNameID("Value"))));
}

double valueOf(COSInterface* object)
{
    return valueProperty(object)->getRawValue(object).asDouble();
}

// Guards the plan of a class copying the factory defaults it saw when it was worked out.
TEST_F(InstanceTest, FactoryDefaultChangedAfterInstancesExistReachesNewInstances)
{
    COSClassI* cls = defineDefaultedHandle("Redefaulted");
    COSInterfacePtr before = cls->createInstance();
    valueProperty(before)->setFactoryDefault(COSValue::fromDouble(2.5));
    COSInterfacePtr after = cls->createInstance();
    EXPECT_EQ(1.5, valueOf(before));
    EXPECT_EQ(2.5, valueOf(after));
}

TEST_F(InstanceTest, HandleObjectWithOneDoubleTakesOneAllocation)
{
    COSClassI* cls = defineDefaultedHandle("OneDouble");
    cls->createInstance();
    long allocations = 0;
    COSInterfacePtr object;
    {
        const testsupport::AllocationCounter counter;
        object = cls->createInstance();
        allocations = counter.count();
    }
    // The object with its data block; the root record waits until something links the object.
    EXPECT_EQ(1, allocations);
    EXPECT_EQ(1.5, valueOf(object));
    testsupport::expectNoAllocation([&] { object = nullptr; });
}

// An explicit destruction that runs no code takes a short road; it must still see a listener
// that came after the class's plan, and must use nothing of a class its last instance frees.
TEST_F(InstanceTest, DestructionRunningNoCodeSeesLateListenersAndOutlivesItsClass)
{
    COSClassI* cls = defineDefaultedHandle("Quiet");
    COSInterfacePtr early = cls->createInstance();
    early->destroy(cls->getClient());
    EXPECT_TRUE(early->isDestroyed());

    std::vector<std::pair<std::string, COSInterface*>> seen;
    COSListener* listener = COSListener::createListener(new InstanceWatcher(seen));
    COSInterfacePtr meta = COSClassI::igetClassInterface(cls->getClassID(), false);
    listener->attach(meta, meta, COSNameID("InstanceDestroyed"));
    COSInterfacePtr heard = cls->createInstance();
    heard->destroy(cls->getClient());
    using Seen = std::vector<std::pair<std::string, COSInterface*>>;
    EXPECT_EQ((Seen { { "InstanceDestroyed:Quiet", static_cast<COSInterface*>(heard) } }), seen);
    listener->destroy();
    meta = nullptr;

    // The class replaced in the table goes with its last instance, inside that destruction.
    COSInterfacePtr last = cls->createInstance();
    defineDefaultedHandle("Quiet");
    ASSERT_NE(classtest::classOf("Quiet"), cls);
    const std::int32_t liveBefore = COSInterfaceI::getLiveObjectCount();
    last->destroy(nullptr);
    EXPECT_TRUE(last->isDestroyed());
    EXPECT_EQ(nullptr, last->getClass());
    EXPECT_LT(COSInterfaceI::getLiveObjectCount(), liveBefore);
}

TEST_F(InstanceTest, InstanceEventsReachTheClassFirstThenItsSuperclasses)
{
    COSClassI* base = define("EvBase", {}, true);
    COSClassI* derived = define("EvDerived", superclasses({ "EvBase" }), true);
    derived->checkClass(true);

    std::vector<std::pair<std::string, COSInterface*>> seen;
    COSListener* listener = COSListener::createListener(new InstanceWatcher(seen));
    for (COSClassI* cls : { base, derived }) {
        COSInterfacePtr meta = COSClassI::igetClassInterface(cls->getClassID(), false);
        for (const char* event : { "InstanceCreated", "InstanceDestroyed" })
            listener->attach(meta, meta, COSNameID(event));
    }

    COSInterfacePtr object = derived->createInstance();
    derived->notifyInstanceCreated(object);
    COSInterface* const raw = object;
    object = nullptr;
    using Seen = std::vector<std::pair<std::string, COSInterface*>>;
    EXPECT_EQ((Seen { { "InstanceCreated:EvDerived", raw }, { "InstanceCreated:EvBase", raw },
                  { "InstanceDestroyed:EvDerived", raw }, { "InstanceDestroyed:EvBase", raw } }),
        seen);
    listener->destroy();
}

TEST_F(InstanceTest, DeleteErrorOfAnotherFamilyPassesWithTheStackRestored)
{
    struct NotStandard { };
    COSClassI* cls = define(
        "HOdd",
        [](COSClass* built) {
            built->addMethod(makeMethod("delete", 1, false, 0,
                [](const COSClient*, int&, COSValue*, int, const COSValue*) { throw NotStandard(); }));
        },
        true);
    COSInterfacePtr object = cls->createInstance();
    ASSERT_TRUE(object);
    COSContextI* context = COSContextI::igetThreadContext();
    context->pushClient(sentinel());
    EXPECT_THROW(cls->destroyInstance(object), NotStandard);
    EXPECT_EQ(sentinel(), context->getTopClient());
    context->popClient();
}

/// Answers the save and load hooks with what the class reported meanwhile,
/// and fails them on request.
class SavingInfo : public RecordingInfo {
public:
    using RecordingInfo::RecordingInfo;
    bool customSave(COSInterfacePtr, COSValue&, COSDataTypePtr&) override
    {
        hook();
        return true;
    }
    void customLoad(COSInterfacePtr&, COSValue, COSDataTypePtr) override { hook(); }
    bool fail = false;
    bool lockedInside = false;

private:
    void hook()
    {
        lockedInside = COSClassI::igetClass(COSNameID(getName()), false)->isLocked();
        if (fail)
            throw std::runtime_error("hook failed");
    }
};

TEST_F(InstanceTest, SaveAndLoadHooksRunWithTheClassLockedAndUnlockItOnError)
{
    auto* info = new SavingInfo("Saved", {}, false);
    COSClassI* cls = addGlobal(info);
    COSInterfacePtr object = cls->createInstance();
    COSValue value;
    COSDataTypePtr type;
    bool saved = false;
    const std::pair<const char*, std::function<void()>> hooks[] = {
        { "save", [&] { saved = cls->customSave(object, value, type); } },
        { "load", [&] { cls->customLoad(object, value, type); } },
    };
    for (bool fail : { false, true }) {
        for (const auto& [name, hook] : hooks) {
            SCOPED_TRACE(std::string(name) + (fail ? " failing" : " passing"));
            info->fail = fail;
            info->lockedInside = false;
            if (fail)
                EXPECT_THROW(hook(), std::runtime_error);
            else
                EXPECT_NO_THROW(hook());
            EXPECT_TRUE(info->lockedInside);
            EXPECT_FALSE(cls->isLocked());
        }
    }
    // The answer of the definition's save is the class's.
    EXPECT_TRUE(saved);
}

TEST_F(InstanceTest, InstanceEventDataCopiesKeepNameSourceAndInstance)
{
    COSClassI* cls = define("EvData", {}, true);
    COSInterfacePtr object = cls->createInstance();
    COSInterfacePtr meta = COSClassI::igetClassInterface(cls->getClassID(), false);
    COSClassInstanceEventDataI data(COSNameID("InstanceCreated"), meta, object);
    COSEventData* copy = data.copy();
    for (COSEventData* made : { static_cast<COSEventData*>(&data), copy }) {
        EXPECT_EQ(COSNameID("InstanceCreated"), made->getEventID());
        EXPECT_EQ(meta, made->getSource());
        auto* instanceData = dynamic_cast<COSClassInstanceEventDataI*>(made);
        ASSERT_NE(nullptr, instanceData);
        EXPECT_EQ(object, instanceData->getInstance());
        EXPECT_STREQ("event.ClassInstanceEvent", instanceData->getEventClassID().getText());
    }
    copy->destroy();
}

TEST_F(InstanceTest, ClassWithoutALayoutMakesNoInstance)
{
    struct Unconnectable : RecordingInfo {
        using RecordingInfo::RecordingInfo;
        COSConnectivity getConnectivity() const override { return static_cast<COSConnectivity>(5); }
    };
    COSClassI* cls = addGlobal(new Unconnectable("NoLayout", {}, true));
    EXPECT_FALSE(cls->getInstanceInterface());
    EXPECT_FALSE(cls->createInstance());
    EXPECT_EQ(0u, cls->getInstanceCount());
    EXPECT_TRUE(events().empty());
}

TEST_F(InstanceTest, InexactPropertyNameWarningKeepsItsTextsInOrder)
{
    vqsim::clearWarnings();
    omIssueInexactPropertyWarningForZUV("colr", "Color");
    keys::key_InexactPropertyName const expected("colr", "Color");
    ASSERT_EQ(1u, vqsim::warnings().size());
    EXPECT_EQ(std::string(expected.getName()), vqsim::warnings()[0].id);
    EXPECT_EQ(expected.formatText(), vqsim::warnings()[0].text);
}

} // namespace
} // namespace tesk
