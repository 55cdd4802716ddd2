// Event data of the library and events raised from outside the class system.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <tesk/COSListener.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/COSGenericEventI.h"
#include "foundation/COSPackageI.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/foundation/TestPackageInfo.h"
#include "tests/support/AllocationCounter.h"

namespace tesk {
namespace {

using classtest::ClassRecord;
using classtest::TestClassInfo;

// Keeps what a listener saw of the event data.
struct Seen {
    std::vector<std::string> events;
    std::vector<COSInterface*> sources;
    std::vector<std::size_t> userSizes;
};

class Watcher : public COSListenerOp {
public:
    explicit Watcher(Seen& seen)
        : seen_(seen)
    {
    }
    void execute(COSEventData* data) override
    {
        seen_.events.push_back(data->getEventID().getText());
        seen_.sources.push_back(data->getSource());
        vqArray_tag* user = data->getUserData();
        seen_.userSizes.push_back(vqGetNumberOfElements(user));
        data->releaseUserData(user);
    }

private:
    Seen& seen_;
};

class EventTest : public classtest::ClassTestBase {
protected:
    COSInterfacePtr makeInstance(const char* className, ClassRecord& record)
    {
        COSClassI* cls = addGlobal(new TestClassInfo(className, &record));
        COSInterfacePtr object = cls->getInstanceInterface();
        cls->allocateInstance(object);
        object->activate();
        return object;
    }
};

TEST_F(EventTest, AnEventNobodyHearsAllocatesNothing)
{
    ClassRecord record;
    COSInterfacePtr object = makeInstance("Quiet", record);
    const COSNameID event("Changed");
    testsupport::expectNoAllocation([&] { object->send(nullptr, event, nullptr); });
}

// The run of a listener reuses the array library's contexts and the snapshot of the chain
// stays on the stack.
TEST_F(EventTest, AnEventHeardByOneListenerAllocatesNothing)
{
    struct CountingOp : COSListenerOp {
        int& heard;
        explicit CountingOp(int& count)
            : heard(count)
        {
        }
        void execute(COSEventData*) override { ++heard; }
    };
    ClassRecord record;
    COSInterfacePtr object = makeInstance("Heard", record);
    const COSNameID event("Changed");
    int heard = 0;
    COSListener* listener = COSListener::createListener(new CountingOp(heard));
    listener->attach(object, object, event);
    object->send(nullptr, event, nullptr);
    testsupport::expectNoAllocation([&] { object->send(nullptr, event, nullptr); });
    EXPECT_EQ(2, heard);
    listener->destroy();
}

TEST_F(EventTest, CopiesKeepNameSourceAndTheirObject)
{
    ClassRecord record;
    COSInterfacePtr source = makeInstance("Source", record);
    COSInterfacePtr other = makeInstance("Other", record);

    COSPropertyEventDataI property(COSInterface::getPostSetEvent(), source, other);
    COSChildEventDataI child(COSInterface::getObjectChildAddedEvent(), source, other);
    EXPECT_STREQ("event.PropertyEvent", property.getEventClassID().getText());
    EXPECT_STREQ("event.ChildEvent", child.getEventClassID().getText());

    COSEventData* propertyCopy = property.copy();
    COSEventData* childCopy = child.copy();
    for (COSEventData* copy : { propertyCopy, childCopy }) {
        EXPECT_EQ(static_cast<COSInterface*>(source), static_cast<COSInterface*>(copy->getSource()));
    }
    EXPECT_EQ(COSInterface::getPostSetEvent(), propertyCopy->getEventID());
    EXPECT_EQ(static_cast<COSInterface*>(other),
        static_cast<COSInterface*>(dynamic_cast<COSPropertyEventData*>(propertyCopy)->getAffectedObject()));
    EXPECT_EQ(static_cast<COSInterface*>(other),
        static_cast<COSInterface*>(dynamic_cast<COSChildEventData*>(childCopy)->getChild()));
    propertyCopy->destroy();
    childCopy->destroy();
}

TEST_F(EventTest, ExternalEventReachesListenersWithItsUserDataAndDropsIt)
{
    ClassRecord record;
    COSInterfacePtr object = makeInstance("Sender", record);
    COSInterfacePtr stranger = makeInstance("Stranger", record);
    Seen seen;
    COSListener* listener = COSListener::createListener(new Watcher(seen));
    const COSNameID ping("Ping");
    listener->attach(object, object, ping);

    const long arrays = vqsim::liveArrays();
    vqArray_tag* user = vqCreateDoubleMatrix(2, 3, vqReal);
    // The data names another source and event: the object fills in its own.
    COSChildEventDataI data(COSNameID("Other"), stranger, nullptr);
    static_cast<COSInterfaceI*>(static_cast<COSInterface*>(object))->notifyExternalEvent(ping, &data, user);

    EXPECT_EQ((std::vector<std::string> { "Ping" }), seen.events);
    EXPECT_EQ((std::vector<COSInterface*> { object }), seen.sources);
    EXPECT_EQ((std::vector<std::size_t> { 6 }), seen.userSizes);
    vqDestroyArray(user);
    EXPECT_EQ(arrays, vqsim::liveArrays());
    // Nothing is stored any more: the data now comes wrapped in an event object.
    vqArray_tag* wrapped = data.getUserData();
    COSInterfacePtr element = omGetArrayElement(wrapped, 0);
    ASSERT_TRUE(element);
    EXPECT_STREQ("event.ChildEvent", element->getClass()->getClassID().getText());
    element = nullptr;
    vqDestroyArray(wrapped);
    listener->destroy();
}

TEST_F(EventTest, ExternalEventDropsItsUserDataAlsoWhenAListenerFails)
{
    struct NotAStandardError { };
    struct Failing : COSListenerOp {
        void execute(COSEventData*) override { throw NotAStandardError {}; }
    };
    ClassRecord record;
    COSInterfacePtr object = makeInstance("Failing", record);
    COSListener* listener = COSListener::createListener(new Failing);
    const COSNameID ping("Ping");
    listener->attach(object, object, ping);

    const long arrays = vqsim::liveArrays();
    vqArray_tag* user = vqCreateDoubleMatrix(1, 1, vqReal);
    COSEventDataI data(ping, object);
    auto* instance = static_cast<COSInterfaceI*>(static_cast<COSInterface*>(object));
    EXPECT_THROW(instance->notifyExternalEvent(ping, &data, user), NotAStandardError);
    vqDestroyArray(user);
    EXPECT_EQ(arrays, vqsim::liveArrays());
    listener->destroy();
}

// An event of the source's class that hears of its listeners coming and going, and notes
// whether the container had a table just then.
class WatchedEvent : public COSGenericEventI {
public:
    WatchedEvent(std::vector<std::string>& log, const COSInterfacePtr& container)
        : COSGenericEventI(COSString("Watched"), COSNameID())
        , log_(log)
        , container_(container)
    {
    }
    void notifyAdd(COSInterfacePtr source) const override { note("add", source); }
    void notifyRemove(COSInterfacePtr source) const override { note("remove", source); }

private:
    void note(const char* what, const COSInterfacePtr& source) const
    {
        auto* container = static_cast<COSInterfaceI*>(static_cast<COSInterface*>(container_));
        log_.push_back(std::string(what) + (source == container_ ? " source" : " other")
            + (container->getListenerTable() ? " table" : " none"));
    }

    std::vector<std::string>& log_;
    const COSInterfacePtr& container_;
};

class WatchedEventInfo : public TestClassInfo {
public:
    WatchedEventInfo(ClassRecord* record, std::vector<std::string>& log, const COSInterfacePtr& container)
        : TestClassInfo("Watching", record)
        , log_(log)
        , container_(container)
    {
    }
    void initializeClass(COSClass* cls, const COSClient* client) override
    {
        TestClassInfo::initializeClass(cls, client);
        cls->addEvent(new WatchedEvent(log_, container_));
    }

private:
    std::vector<std::string>& log_;
    const COSInterfacePtr& container_;
};

TEST_F(EventTest, TheSourcesEventHearsOfListenersBeforeTheyComeAndAfterTheyGo)
{
    ClassRecord record;
    std::vector<std::string> log;
    COSInterfacePtr object;
    COSClassI* cls = addGlobal(new WatchedEventInfo(&record, log, object));
    object = cls->getInstanceInterface();
    cls->allocateInstance(object);
    object->activate();
    Seen seen;
    COSListener* listener = COSListener::createListener(new Watcher(seen));
    const COSNameID watched("Watched");

    listener->attach(object, object, watched);
    listener->attach(object, object, COSNameID("Undeclared"));
    listener->detach(object, object, watched);
    EXPECT_EQ((std::vector<std::string> { "add source none", "remove source table" }), log);
    log.clear();
    listener->destroy();
    EXPECT_TRUE(log.empty());

    listener = COSListener::createListener(new Watcher(seen));
    listener->attach(object, object, watched);
    listener->destroy();
    EXPECT_EQ((std::vector<std::string> { "add source none", "remove source none" }), log);
}

class ForeignEventData : public COSEventData {
public:
    COSNameID getEventID() const override { return COSNameID("Foreign"); }
    COSInterfacePtr getSource() const override { return nullptr; }
    COSEventData* copy() const override { return new ForeignEventData; }
    void destroy() override { delete this; }
    vqArray_tag* getUserData() override { return nullptr; }
};

TEST_F(EventTest, ExternalEventRefusesEventDataNotItsOwn)
{
    ClassRecord record;
    COSInterfacePtr object = makeInstance("Sender", record);
    auto* instance = static_cast<COSInterfaceI*>(static_cast<COSInterface*>(object));
    ForeignEventData foreign;
    EXPECT_THROW(instance->notifyExternalEvent(COSNameID("Ping"), &foreign, nullptr), std::invalid_argument);
    EXPECT_THROW(instance->notifyExternalEvent(COSNameID("Ping"), nullptr, nullptr), std::invalid_argument);
}

TEST_F(EventTest, EventDataWithoutUserDataComesAsAnObjectOfItsEventClass)
{
    ClassRecord record;
    COSInterfacePtr source = makeInstance("Source", record);
    ClassRecord eventRecord;
    packagetest::InfoLog log;
    COSPackage::addPackage(new packagetest::TestPackageInfo("event", &log));
    COSPackageI* events = COSPackageI::igetPackage(COSNameID("event"));
    for (const char* name : { "EventData", "PropertyEvent", "ChildEvent" })
        events->addClass(new TestClassInfo(name, &eventRecord));

    COSEventDataI plain(COSInterface::getObjectBeingDestroyedEvent(), source);
    COSPropertyEventDataI property(COSInterface::getPostSetEvent(), source, source);
    COSChildEventDataI child(COSInterface::getObjectChildAddedEvent(), source, nullptr);
    struct Row {
        COSEventDataI* data;
        const char* eventClass;
    };
    for (const Row& row : { Row { &plain, "event.EventData" }, Row { &property, "event.PropertyEvent" },
             Row { &child, "event.ChildEvent" } }) {
        eventRecord.freedBlocks.clear();
        vqArray_tag* wrapped = row.data->getUserData();
        ASSERT_NE(nullptr, wrapped);
        COSInterfacePtr element = omGetArrayElement(wrapped, 0);
        ASSERT_TRUE(element);
        EXPECT_STREQ(row.eventClass, element->getClass()->getClassID().getText());
        element = nullptr;
        vqDestroyArray(wrapped);
        // The class frees the copy it was handed.
        ASSERT_EQ(1u, eventRecord.freedBlocks.size()) << row.eventClass;
        auto* copy = static_cast<COSEventData*>(eventRecord.freedBlocks.front());
        EXPECT_EQ(row.data->getEventID(), copy->getEventID());
        copy->destroy();
    }
}

} // namespace
} // namespace tesk
