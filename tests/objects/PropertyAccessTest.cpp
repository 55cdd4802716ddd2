// Property get and set on objects: the access gate, AbortSet, the order of the property events
// around reads and writes, reset, and objects that can no longer be read.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSClient.h>
#include <tesk/COSCustomMetaClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSListener.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <ut/ut.h>
#include <vq/vqContext.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

namespace keys = component_DOVRIK::catalog_class;

/// A stored property that counts its stores and can be made to fail them.
class CountingProp : public COSGenericPropI {
public:
    CountingProp(const char* name, const char* type)
        : COSGenericPropI(COSString(name), COSNameID(type), COSNameID())
    {
    }

    void setValue(COSInterface* object, COSValue value) override
    {
        ++stores;
        if (failure)
            failure();
        COSGenericPropI::setValue(object, value);
    }
    void releaseValue(COSInterface* object, COSValue value) override
    {
        ++releases;
        COSGenericPropI::releaseValue(object, value);
    }

    int stores = 0;
    int releases = 0;
    std::function<void()> failure;
};

struct PropShape {
    const char* name;
    MemberAccess get = kPublicAccess;
    MemberAccess set = kPublicAccess;
    bool abortSet = false;
    bool setObservable = false;
    bool getObservable = false;
    bool resettable = false;
    std::uint64_t factoryDefault = 0;
    const char* type = "w";
};

/// A type whose comparison fails.
class BrittleType : public sim::TestDataType {
public:
    BrittleType()
        : sim::TestDataType("brittle")
    {
    }
    bool isEqual(COSValue, COSValue) const override { throw std::runtime_error("cannot compare"); }
};

const std::vector<PropShape> kShapes = {
    { .name = "Balance", .set = kPrivateAccess, .setObservable = true },
    { .name = "Secret", .get = kPrivateAccess, .getObservable = true },
    { .name = "Level", .abortSet = true, .setObservable = true },
    { .name = "Quiet", .abortSet = true },
    { .name = "Loud", .setObservable = true },
    { .name = "Plain" },
    { .name = "Watched", .getObservable = true },
    { .name = "R1", .resettable = true, .factoryDefault = 11 },
    { .name = "R2", .resettable = true, .factoryDefault = 22 },
    { .name = "R3", .resettable = true, .factoryDefault = 33 },
    { .name = "Brittle", .abortSet = true, .setObservable = true, .type = "brittle" },
};

std::map<std::string, CountingProp*>& props()
{
    static std::map<std::string, CountingProp*> made;
    return made;
}

void addProps(COSGenericClass*, COSClass* cls, const COSClient*)
{
    for (const PropShape& shape : kShapes) {
        auto* prop = new CountingProp(shape.name, shape.type);
        prop->setMemberGetAccess(shape.get);
        prop->setMemberSetAccess(shape.set);
        prop->setAbortSet(shape.abortSet);
        prop->setListenerSetAllowed(shape.setObservable);
        prop->setListenerGetAllowed(shape.getObservable);
        prop->setResetAllowed(shape.resettable);
        prop->setFactoryDefault(COSValue::fromWord(shape.factoryDefault));
        props()[shape.name] = prop;
        cls->addProperty(prop);
    }
}

/// Writes every event it hears, with the value the property held at that moment.
class PropertyLog : public COSListenerOp {
public:
    explicit PropertyLog(std::vector<std::string>& log, std::function<void()> action = {})
        : log_(log)
        , action_(std::move(action))
    {
    }
    void execute(COSEventData* data) override
    {
        auto* event = dynamic_cast<COSPropertyEventData*>(data);
        ASSERT_NE(nullptr, event);
        COSInterfacePtr affected = event->getAffectedObject();
        COSPropInfo* prop = cosiToProp(data->getSource());
        log_.push_back(std::string(data->getEventID().getText()) + ":"
            + std::to_string(prop->getValue(affected).word()));
        if (action_)
            action_();
    }

private:
    std::vector<std::string>& log_;
    std::function<void()> action_;
};

class PropertyAccessTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
        COSTypeRepository::addGlobalType(new BrittleType);
        props().clear();
        COSGenericClass::createNewGenericClass(COSString("Account"), &addProps);
        cls = COSClassI::igetClass(COSNameID("Account"), false);
        ASSERT_NE(nullptr, cls);
        object = cls->createInstance();
        ASSERT_TRUE(object);
    }

    void TearDown() override
    {
        for (COSListener* listener : listeners)
            listener->destroy();
        RegistryTest::TearDown();
    }

    COSInterfacePtr prop(const char* name) { return cls->getProperty(COSNameID(name)); }
    std::uint64_t stored(const char* name) { return props()[name]->getValue(object).word(); }
    void store(const char* name, std::uint64_t word)
    {
        props()[name]->COSGenericPropI::setValue(object, COSValue::fromWord(word));
    }

    /// Listens to every property event of the named property.
    void watch(const char* name, std::function<void()> action = {})
    {
        COSListener* listener = COSListener::createListener(new PropertyLog(log, std::move(action)));
        listeners.push_back(listener);
        for (COSNameID event : { COSInterface::getPreGetEvent(), COSInterface::getPostGetEvent(),
                 COSInterface::getPreSetEvent(), COSInterface::getPostSetEvent() })
            listener->attach(object, prop(name), event);
    }

    COSInterfaceI* instance() { return static_cast<COSInterfaceI*>(static_cast<COSInterface*>(object)); }

    COSClassI* cls = nullptr;
    COSInterfacePtr object;
    std::vector<std::string> log;
    std::vector<COSListener*> listeners;
};

TEST_F(PropertyAccessTest, DeniedSetStoresNothingAndSendsNothing)
{
    watch("Balance");
    store("Balance", 5);
    expectError<SetDeniedMsgException>(keys::key_SetProhibited().getName(),
        "Setting the 'Balance' property of the 'Account' class is not allowed.",
        [&] { object->set(nullptr, prop("Balance"), COSValue::fromWord(9)); });
    EXPECT_EQ(5u, stored("Balance"));
    EXPECT_EQ(0, props()["Balance"]->stores);
    EXPECT_TRUE(log.empty());

    // The class's own code passes the gate, and the events follow.
    object->set(cls->getClient(), prop("Balance"), COSValue::fromWord(9));
    EXPECT_EQ(9u, stored("Balance"));
    EXPECT_EQ((std::vector<std::string> { "PreSet:5", "PostSet:9" }), log);
}

TEST_F(PropertyAccessTest, DeniedGetSendsNoPreGet)
{
    watch("Secret");
    expectError<GetDeniedMsgException>(keys::key_GetProhibited().getName(),
        "Getting the 'Secret' property of the 'Account' class is not allowed.",
        [&] { object->get(COSGetPublicClient(), prop("Secret")); });
    EXPECT_TRUE(log.empty());
}

TEST_F(PropertyAccessTest, AbortSetDropsEqualValuesAndObservableSetsAreAnnounced)
{
    struct Case {
        const char* property;
        std::uint64_t value;
        int stores;
        std::vector<std::string> events;
    };
    // Every property holds 4 before the set.
    const std::vector<Case> cases = {
        { "Level", 4, 0, {} },
        { "Level", 7, 1, { "PreSet:4", "PostSet:7" } },
        { "Quiet", 4, 0, {} },
        { "Quiet", 7, 1, {} },
        { "Loud", 4, 1, { "PreSet:4", "PostSet:4" } },
        { "Plain", 4, 1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " := " + std::to_string(c.value));
        store(c.property, 4);
        props()[c.property]->stores = 0;
        log.clear();
        watch(c.property);
        object->set(nullptr, prop(c.property), COSValue::fromWord(c.value));
        EXPECT_EQ(c.stores, props()[c.property]->stores);
        EXPECT_EQ(c.stores ? c.value : 4u, stored(c.property));
        EXPECT_EQ(c.events, log);
        listeners.back()->destroy();
        listeners.pop_back();
    }
}

TEST_F(PropertyAccessTest, FailedStoreEndsTheSetBeforePostSet)
{
    watch("Loud");
    props()["Loud"]->failure = [] { throw InvalidHandleMsgException(); };
    EXPECT_THROW(object->set(nullptr, prop("Loud"), COSValue::fromWord(3)), InvalidHandleMsgException);
    EXPECT_EQ((std::vector<std::string> { "PreSet:0" }), log);
}

TEST_F(PropertyAccessTest, FailedAbortSetComparisonStoresNothingAndGivesTheOldValueBack)
{
    watch("Brittle");
    store("Brittle", 4);
    EXPECT_THROW(object->set(nullptr, prop("Brittle"), COSValue::fromWord(7)), std::runtime_error);
    EXPECT_EQ(4u, stored("Brittle"));
    EXPECT_EQ(0, props()["Brittle"]->stores);
    EXPECT_EQ(1, props()["Brittle"]->releases);
    EXPECT_TRUE(log.empty());
}

TEST_F(PropertyAccessTest, PreGetComesBeforeTheReadAndPostGetWithTheRelease)
{
    store("Watched", 1);
    // A PreGet listener that changes the value shows that the read follows it.
    watch("Watched", [this] {
        if (log.back() == "PreGet:1")
            store("Watched", 2);
    });
    const COSValue value = object->get(nullptr, prop("Watched"));
    EXPECT_EQ(2u, value.word());
    EXPECT_EQ((std::vector<std::string> { "PreGet:1" }), log);
    object->release(nullptr, prop("Watched"), value);
    EXPECT_EQ((std::vector<std::string> { "PreGet:1", "PostGet:2" }), log);

    // Properties that are not observable send nothing either way.
    watch("Plain");
    object->release(nullptr, prop("Plain"), object->get(nullptr, prop("Plain")));
    EXPECT_EQ(2u, log.size());
}

// Guards against a set that drops its value, or a get that answers 0, as if they had worked.
TEST_F(PropertyAccessTest, ObjectDestroyedByAPreListenerIsReportedAfterTheListener)
{
    struct Case {
        const char* property;
        const char* event;
        std::function<void(COSInterface*, COSInterface*)> access;
    };
    const Case cases[] = {
        { "Loud", "PreSet:0",
            [](COSInterface* target, COSInterface* property) {
                target->set(nullptr, COSInterfacePtr(property), COSValue::fromWord(4));
            } },
        { "Watched", "PreGet:0",
            [](COSInterface* target, COSInterface* property) {
                (void)target->get(nullptr, COSInterfacePtr(property));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        object = cls->createInstance();
        log.clear();
        watch(c.property, [this] { object->destroy(nullptr); });
        const int stores = props()[c.property]->stores;
        expectError<InvalidHandleMsgException>(InvalidHandleMsgException::Key().getName(),
            "Invalid or deleted object.", [&] { c.access(object, prop(c.property)); });
        EXPECT_EQ((std::vector<std::string> { c.event }), log) << "no Post event";
        EXPECT_EQ(stores, props()[c.property]->stores) << "nothing stored";
    }
}

TEST_F(PropertyAccessTest, EventsSentByPropertyNameReachTheListenersOfThatProperty)
{
    watch("Plain");
    instance()->sendPreSet(COSNameID("Plain"));
    instance()->sendPostSet(COSNameID("Plain"));
    instance()->sendPreGet(COSNameID("Plain"));
    instance()->sendPostGet(COSNameID("Plain"));
    instance()->sendPostGet(COSNameID("NoSuchProperty"));
    EXPECT_EQ((std::vector<std::string> { "PreSet:0", "PostSet:0", "PreGet:0", "PostGet:0" }), log);
}

TEST_F(PropertyAccessTest, ResetRestoresFactoryDefaultsPastAUserError)
{
    for (const char* name : { "R1", "R2", "R3", "Plain" })
        store(name, 99);
    props()["R2"]->failure = [] { throw InvalidHandleMsgException(); };
    const int arrays = vqsim::arrayListDepth();
    const int allocs = vqsim::allocListDepth();

    object->reset();
    EXPECT_EQ(11u, stored("R1"));
    EXPECT_EQ(99u, stored("R2"));
    EXPECT_EQ(33u, stored("R3"));
    EXPECT_EQ(99u, stored("Plain"));
    EXPECT_EQ(arrays, vqsim::arrayListDepth());
    EXPECT_EQ(allocs, vqsim::allocListDepth());

    // Any other error ends the reset, and the contexts are left all the same.
    props()["R2"]->failure = [] { throw std::logic_error("broken"); };
    EXPECT_THROW(object->reset(), std::logic_error);
    EXPECT_EQ(arrays, vqsim::arrayListDepth());
    EXPECT_EQ(allocs, vqsim::allocListDepth());
}

TEST_F(PropertyAccessTest, UnwatchedGetAndSetAllocateNothing)
{
    COSInterfacePtr loud = prop("Loud");
    COSInterfacePtr level = prop("Level");
    COSInterfacePtr watched = prop("Watched");
    // The first set resolves and caches the property's type.
    object->set(nullptr, level, COSValue::fromWord(1));
    testsupport::expectNoAllocation([&] {
        object->set(nullptr, loud, COSValue::fromWord(2));
        object->set(nullptr, level, COSValue::fromWord(3));
        object->release(nullptr, watched, object->get(nullptr, watched));
    });
    EXPECT_EQ(3u, stored("Level"));
    EXPECT_EQ(nullptr, instance()->getListenerTable());
}

TEST_F(PropertyAccessTest, EventsNobodyHearsAllocateNothingBesideOtherListeners)
{
    // The object has a listener table, but nothing listens to these properties: the event data
    // is built for the lookup and must live on the stack.
    watch("Plain");
    COSInterfacePtr loud = prop("Loud");
    COSInterfacePtr watched = prop("Watched");
    testsupport::expectNoAllocation([&] {
        object->set(nullptr, loud, COSValue::fromWord(2));
        object->release(nullptr, watched, object->get(nullptr, watched));
    });
    EXPECT_EQ(2u, stored("Loud"));
    EXPECT_TRUE(log.empty());
}

TEST_F(PropertyAccessTest, SetEventsReachTheirListenersAsChainsComeAndGo)
{
    // The table's answer "nobody hears this event of any property" must follow every chain that
    // comes and goes, the newest node leaving and an older one leaving included.
    const COSNameID preSet = COSInterface::getPreSetEvent();
    const COSNameID postSet = COSInterface::getPostSetEvent();
    std::map<std::string, COSListener*> made;
    struct Step {
        const char* listener;
        bool attach;
        bool post;
        std::vector<std::string> heard;
    };
    const std::vector<Step> steps = {
        { "a", true, true, { "PostSet:1" } },
        { "b", true, true, { "PostSet:2", "PostSet:2" } },
        { "c", true, false, { "PreSet:2", "PostSet:3", "PostSet:3" } },
        { "a", false, true, { "PreSet:3", "PostSet:4" } },
        { "c", false, false, { "PostSet:5" } },
        { "d", true, false, { "PreSet:5", "PostSet:6" } },
        { "b", false, true, { "PreSet:6" } },
        { "e", true, true, { "PreSet:7", "PostSet:8" } },
        { "f", true, true, { "PreSet:8", "PostSet:9", "PostSet:9" } },
        { "f", false, true, { "PreSet:9", "PostSet:10" } },
        { "d", false, false, { "PostSet:11" } },
        { "e", false, true, {} },
    };
    std::uint64_t value = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.attach ? "attach " : "detach ") + step.listener);
        COSListener*& listener = made[step.listener];
        if (step.attach) {
            listener = COSListener::createListener(new PropertyLog(log));
            listeners.push_back(listener);
            listener->attach(object, prop("Loud"), step.post ? postSet : preSet);
        } else {
            listener->detach(object, prop("Loud"), step.post ? postSet : preSet);
        }
        log.clear();
        object->set(nullptr, prop("Loud"), COSValue::fromWord(++value));
        EXPECT_EQ(step.heard, log);
    }
    EXPECT_EQ(nullptr, instance()->getListenerTable());
}

TEST_F(PropertyAccessTest, AccessByNameNobodyHearsAllocatesNothing)
{
    // Something of the object is watched, so its listener table is asked.
    watch("Plain");
    const COSNameID loud("Loud");
    const COSNameID watched("Watched");
    object->set(nullptr, object->getProperty(loud), COSValue::fromWord(1));
    testsupport::expectNoAllocation([&] {
        object->set(nullptr, object->getProperty(loud), COSValue::fromWord(2));
        COSInterfacePtr property = object->getProperty(watched);
        object->release(nullptr, property, object->get(nullptr, property));
    });
    EXPECT_EQ(2u, stored("Loud"));
    EXPECT_TRUE(log.empty());
}

TEST_F(PropertyAccessTest, APropertyObjectWhoseDescriptionChangesIsReadByItsNewOne)
{
    // The gate keeps what it found for a property object; a change of the object's data must
    // show on the next access through the same object.
    COSInterfacePtr plain = prop("Plain");
    object->set(nullptr, plain, COSValue::fromWord(4));
    CountingProp* described = props()["Plain"];
    CountingProp hidden("Plain", "w");
    hidden.setMemberGetAccess(kPrivateAccess);
    hidden.setOffset(described->getOffset());
    hidden.setDefiningClass(described->getDefiningClass());

    plain->setData(getSchemaPropertyClassID(), nullptr);
    EXPECT_THROW(object->get(nullptr, plain), InvalidHandleMsgException);
    plain->setData(getSchemaPropertyClassID(), static_cast<COSPropInfo*>(&hidden));
    EXPECT_THROW(object->get(nullptr, plain), GetDeniedMsgException);
    EXPECT_NO_THROW(object->set(nullptr, plain, COSValue::fromWord(5)));
    EXPECT_EQ(1, hidden.stores);
    plain->setData(getSchemaPropertyClassID(), static_cast<COSPropInfo*>(described));
    const COSValue value = object->get(nullptr, plain);
    EXPECT_EQ(5u, value.word());
    object->release(nullptr, plain, value);
}

TEST_F(PropertyAccessTest, DestroyedObjectCannotBeReadOrWritten)
{
    object->destroy(nullptr);
    ASSERT_TRUE(object->isDestroyed());
    EXPECT_THROW(object->get(nullptr, prop("Plain")), InvalidHandleMsgException);
    EXPECT_THROW(object->set(nullptr, prop("Plain"), COSValue::fromWord(1)), InvalidHandleMsgException);
    // Neither can a property object that describes no property.
    COSInterfacePtr other = cls->createInstance();
    EXPECT_THROW(other->get(nullptr, object), InvalidHandleMsgException);
}

TEST_F(PropertyAccessTest, EmptyPropertyPointerIsRefusedAfterAnotherPropertyWasRead)
{
    // The lookup of an unknown name gives an empty pointer; the gate remembers the properties
    // it has just passed, and must not take the empty one for one of them.
    COSInterfacePtr plain = prop("Plain");
    const COSValue value = object->get(nullptr, plain);
    object->release(nullptr, plain, value);
    const COSInterfacePtr none = object->getProperty(COSNameID("NoSuchProperty"));
    ASSERT_FALSE(none);
    EXPECT_THROW(object->get(nullptr, none), InvalidHandleMsgException);
    EXPECT_THROW(object->set(nullptr, none, COSValue::fromWord(1)), InvalidHandleMsgException);
    EXPECT_THROW(object->release(nullptr, none, value), InvalidHandleMsgException);
}

// Objects whose class takes a custom meta class: their reads and writes go through it.

/// Keeps its value in the description and counts reads and stores.
class MemoProp : public COSGenericPropI {
public:
    MemoProp()
        : COSGenericPropI(COSString("Level"), COSNameID("w"), COSNameID())
    {
        setAbortSet(true);
        setListenerSetAllowed(true);
        setListenerGetAllowed(true);
        setResetAllowed(true);
        setFactoryDefault(COSValue::fromWord(8));
    }
    COSValue getValue(COSInterface*) override
    {
        ++reads;
        return word;
    }
    void setValue(COSInterface*, COSValue value) override
    {
        ++stores;
        word = value;
    }

    COSValue word;
    int reads = 0;
    int stores = 0;
};

struct CustomRecord {
    std::vector<const COSClient*> clients;
    bool forward = true;
};

class RecordingMeta : public COSCustomMetaClass {
public:
    explicit RecordingMeta(CustomRecord& record)
        : record_(record)
    {
    }
    const char* getName() const override { return "RecordingMeta"; }
    void initializeClass(COSClass* cls, const COSClient*) override
    {
        cls->addSuperclass(getSchemaClassClassID(), false, 0, true);
    }
    void* allocateInstance(COSInterface*) override { return &block_; }
    void deallocateInstance(COSInterface*, void*) override { }
    void customSetPropertyValue(
        const COSClient* client, COSInterfacePtr& object, COSInterfacePtr& property, COSValue value) override
    {
        record_.clients.push_back(client);
        if (record_.forward)
            COSCustomMetaClass::customSetPropertyValue(client, object, property, value);
    }
    COSValue customGetPropertyValue(
        const COSClient* client, COSInterfacePtr& object, COSInterfacePtr& property) override
    {
        record_.clients.push_back(client);
        return record_.forward ? COSCustomMetaClass::customGetPropertyValue(client, object, property)
                               : COSValue::fromWord(77);
    }

private:
    CustomRecord& record_;
    int block_ = 0;
};

class CustomUser : public COSClassInfo, public COSUseCustomMetaData {
public:
    explicit CustomUser(MemoProp* level)
        : level_(level)
    {
    }
    const char* getName() const override { return "Gauge"; }
    void initializeClass(COSClass* cls, const COSClient*) override { cls->addProperty(level_); }
    void* allocateInstance(COSInterface*) override { return &block_; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }
    COSNameID getMetaClassClassID() const override { return COSNameID("RecordingMeta"); }

private:
    MemoProp* level_;
    int block_ = 0;
};

class CustomMetaAccessTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
        COSClass::addGlobalClass(new RecordingMeta(record));
        level = new MemoProp;
        COSClass::addGlobalClass(new CustomUser(level));
        cls = COSClassI::igetClass(COSNameID("Gauge"), false);
        ASSERT_NE(nullptr, cls);
        object = cls->createInstance();
        ASSERT_TRUE(object);
        ASSERT_NE(nullptr, cls->getCustomMetaClassInfo());
        property = cls->getProperty(COSNameID("Level"));
        listener = COSListener::createListener(new PropertyLog(log));
        for (COSNameID event : { COSInterface::getPreGetEvent(), COSInterface::getPreSetEvent(),
                 COSInterface::getPostSetEvent() })
            listener->attach(object, property, event);
    }
    void TearDown() override
    {
        listener->destroy();
        RegistryTest::TearDown();
    }

    CustomRecord record;
    MemoProp* level = nullptr;
    COSClassI* cls = nullptr;
    COSInterfacePtr object;
    COSInterfacePtr property;
    COSListener* listener = nullptr;
    std::vector<std::string> log;
};

TEST_F(CustomMetaAccessTest, DefaultForwardingRunsTheGenericRoad)
{
    level->word = COSValue::fromWord(5);
    object->set(nullptr, property, COSValue::fromWord(5));
    object->set(nullptr, property, COSValue::fromWord(6));
    EXPECT_EQ(1, level->stores);
    EXPECT_EQ(6u, object->get(nullptr, property).word());
    EXPECT_EQ((std::vector<std::string> { "PreSet:5", "PostSet:6", "PreGet:6" }), log);
    // A missing client is replaced before the meta class sees it; reset sets as the system.
    object->reset();
    EXPECT_EQ(8u, level->word.word());
    EXPECT_EQ((std::vector<const COSClient*> {
                  COSGetPublicClient(), COSGetPublicClient(), COSGetPublicClient(), COSGetSystemClient() }),
        record.clients);
}

TEST_F(CustomMetaAccessTest, MetaClassThatDoesNotForwardSkipsAbortSetAndEvents)
{
    record.forward = false;
    object->set(cls->getClient(), property, COSValue::fromWord(5));
    EXPECT_EQ(77u, object->get(nullptr, property).word());
    EXPECT_EQ(0, level->reads);
    EXPECT_EQ(0, level->stores);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ((std::vector<const COSClient*> { cls->getClient(), COSGetPublicClient() }), record.clients);
}

} // namespace
} // namespace tesk
