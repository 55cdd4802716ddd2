// Dynamic properties of objects: adding them from a description or as an existing property
// object, the name clash, lookup and the walk, removal with its event, and what the owner's
// destruction gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <tesk/COSListener.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"
#include "tests/classes/PropertyTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

// The descriptions are the tests': their property objects leave them alone when they go, so
// that each test decides when a description goes. One goes before the objects it names.
class KeptDynamicProp : public COSGenericDynamicPropI {
public:
    explicit KeptDynamicProp(const char* name)
        : COSGenericDynamicPropI(COSString(name), COSNameID("w"), COSNameID())
    {
    }
    // The rooting object may have gone before the test lets go of the description.
    ~KeptDynamicProp() override { setRootingObject(nullptr); }
    bool isDestructible() const override { return false; }
};

class KeptProp : public COSGenericPropI {
public:
    explicit KeptProp(const char* name)
        : COSGenericPropI(COSString(name), COSNameID("w"), COSNameID())
    {
    }
    bool isDestructible() const override { return false; }
};

/// What the listeners of PropertyRemoved heard, with the number of live objects at that time.
struct Heard {
    std::vector<std::string> events;
    std::vector<std::string> eventClasses;
    std::vector<std::int32_t> liveObjects;
};

class RemovalLog : public COSListenerOp {
public:
    explicit RemovalLog(Heard& heard)
        : heard_(heard)
    {
    }
    void execute(COSEventData* data) override
    {
        heard_.events.push_back(data->getEventID().getText());
        auto* own = dynamic_cast<COSEventDataI*>(data);
        heard_.eventClasses.push_back(own ? own->getEventClassID().getText() : "not the library's");
        heard_.liveObjects.push_back(COSInterfaceI::getLiveObjectCount());
    }

private:
    Heard& heard_;
};

class DynamicPropertiesTest : public proptest::PropertyTestBase {
protected:
    void SetUp() override
    {
        PropertyTestBase::SetUp();
        define("Holder", { {}, { { "Color" } } });
        holderClass = classtest::classOf("Holder");
        ASSERT_NE(nullptr, holderClass);
        dynamicClass = COSClassI::igetClass(getSchemaDynamicPropertyClassID(), false);
        ASSERT_NE(nullptr, dynamicClass);
        owner = holder();
    }

    void TearDown() override
    {
        for (COSListener* listener : listeners)
            listener->destroy();
        // The descriptions go while the objects that own them are there.
        kept.clear();
        plain.clear();
        owners.clear();
        PropertyTestBase::TearDown();
    }

    /// A new Holder, kept until the descriptions have gone.
    COSInterfacePtr holder()
    {
        owners.push_back(holderClass->createInstance());
        return owners.back();
    }
    static COSInterfaceI& instance(COSInterface* object) { return *COSInterfaceI::from(object); }

    KeptDynamicProp* describe(const char* name)
    {
        kept.push_back(std::make_unique<KeptDynamicProp>(name));
        return kept.back().get();
    }
    /// Adds a dynamic property of the name to the object and returns its property object.
    COSInterfacePtr add(COSInterface* object, const char* name)
    {
        object->addDynamicProperty(describe(name));
        return object->getDynamicProperty(COSNameID(name));
    }

    Heard& hearRemovals(COSInterface* object)
    {
        heardLogs.push_back(std::make_unique<Heard>());
        COSListener* listener = COSListener::createListener(new RemovalLog(*heardLogs.back()));
        listeners.push_back(listener);
        listener->attach(object, object, COSNameID("PropertyRemoved"));
        return *heardLogs.back();
    }

    /// The names of the property objects the walk yields, sorted.
    static std::vector<std::string> walkedNames(COSInterface* object)
    {
        std::vector<std::string> names;
        for (COSIterator walk = object->getDynamicProperties(); walk.hasMoreElements();)
            names.push_back(cosiToProp(walk.nextElement())->getName());
        std::sort(names.begin(), names.end());
        return names;
    }

    COSClassI* holderClass = nullptr;
    COSClassI* dynamicClass = nullptr;
    std::vector<COSInterfacePtr> owners;
    COSInterfacePtr owner;
    std::vector<std::unique_ptr<KeptDynamicProp>> kept;
    std::vector<std::unique_ptr<KeptProp>> plain;
    std::vector<std::unique_ptr<Heard>> heardLogs;
    std::vector<COSListener*> listeners;
};

TEST_F(DynamicPropertiesTest, AddedPropertyIsAMetaObjectRootedAtItselfAndOwnedByTheObject)
{
    const std::uint64_t instancesBefore = dynamicClass->getInstanceCount();
    KeptDynamicProp* description = describe("Size");
    owner->addDynamicProperty(description);

    COSInterfacePtr property = owner->getDynamicProperty(COSNameID("Size"));
    ASSERT_TRUE(property);
    EXPECT_STREQ("meta.DynamicProperty", property->getClass()->getClassID().getText());
    EXPECT_TRUE(property->isConstructed());
    EXPECT_TRUE(property->isAllocated());
    EXPECT_EQ(COSInterfaceI::kTreeLinks, instance(property).getLayoutKind());
    EXPECT_EQ(description, cosiToProp(property));
    EXPECT_EQ(static_cast<COSInterface*>(property), description->getRootingObject());
    EXPECT_EQ(static_cast<COSInterface*>(owner), description->getOwningObject());
    EXPECT_EQ(instancesBefore + 1, dynamicClass->getInstanceCount());
    // The table holds the one internal reference; the caller's is external.
    EXPECT_EQ(1, instance(property).getInternalCount());
    EXPECT_EQ(1, instance(property).getExternalCount());
    // A class property comes first, then the dynamic one.
    EXPECT_EQ(property, owner->getProperty(COSNameID("Size")));
    EXPECT_EQ(holderClass->getProperty(COSNameID("Color")), owner->getProperty(COSNameID("Color")));
}

// Every refusal leaves the object as it was: no table made, no object made, no description linked.
TEST_F(DynamicPropertiesTest, NameInUseIsRefusedAndChangesNothing)
{
    COSInterfacePtr fresh = holder();
    COSInterfacePtr sized = holder();
    COSInterfacePtr size = add(sized, "Size");
    // A property object of the same name that no object owns any more.
    COSInterfacePtr other = holder();
    COSInterfacePtr loose = add(other, "Size");
    KeptDynamicProp* looseDescription = kept.back().get();
    other->removeDynamicProperty(COSNameID("Size"));

    KeptDynamicProp* refused = nullptr;
    struct Case {
        const char* what;
        COSInterface* target;
        const char* message;
        std::function<void()> add;
    };
    const Case cases[] = {
        { "a description named like a class property", fresh,
            "The name 'Color' is already used by a property.",
            [&] { fresh->addDynamicProperty(refused = describe("Color")); } },
        { "a description named like a dynamic property", sized,
            "The name 'Size' is already used by a property.",
            [&] { sized->addDynamicProperty(refused = describe("Size")); } },
        { "the class's own property object", fresh, "The name 'Color' is already used by a property.",
            [&] {
                instance(fresh).addExistingDynamicProperty(holderClass->getProperty(COSNameID("Color")));
            } },
        { "a property object named like a dynamic property", sized,
            "The name 'Size' is already used by a property.",
            [&] { instance(sized).addExistingDynamicProperty(loose); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refused = nullptr;
        const std::int32_t live = COSInterfaceI::getLiveObjectCount();
        const std::uint64_t instances = dynamicClass->getInstanceCount();
        const std::vector<std::string> before = walkedNames(c.target);
        expectError<DuplicatePropMsgException>("DOVRIK:class:PropertyInUse", c.message, c.add);
        EXPECT_EQ(before, walkedNames(c.target));
        EXPECT_EQ(live, COSInterfaceI::getLiveObjectCount());
        EXPECT_EQ(instances, dynamicClass->getInstanceCount());
        if (refused) {
            EXPECT_EQ(nullptr, refused->getOwningObject());
            EXPECT_EQ(nullptr, refused->getRootingObject());
        }
    }
    EXPECT_EQ(nullptr, instance(fresh).getDynamicPropertyTable());
    EXPECT_EQ(size, sized->getDynamicProperty(COSNameID("Size")));
    EXPECT_EQ(nullptr, looseDescription->getOwningObject());
}

TEST_F(DynamicPropertiesTest, WalkYieldsTheAddedPropertiesAndWithoutAnyMakesNoTable)
{
    COSIterator empty = owner->getDynamicProperties();
    EXPECT_FALSE(empty.hasMoreElements());
    EXPECT_EQ(nullptr, empty.nextElement());
    EXPECT_EQ(nullptr, owner->getDynamicProperty(COSNameID("Size")));
    EXPECT_EQ(nullptr, instance(owner).getDynamicPropertyTable());

    for (const char* name : { "Width", "Height", "Depth" })
        owner->addDynamicProperty(describe(name));
    EXPECT_EQ((std::vector<std::string> { "Depth", "Height", "Width" }), walkedNames(owner));

    // The table stays, empty, once its last property has gone.
    for (const char* name : { "Width", "Height", "Depth" })
        owner->removeDynamicProperty(COSNameID(name));
    EXPECT_EQ(std::vector<std::string> {}, walkedNames(owner));
    ASSERT_NE(nullptr, instance(owner).getDynamicPropertyTable());
    EXPECT_EQ(0u, instance(owner).getDynamicPropertyTable()->getCount());
}

// A get function run during a listing may remove properties or destroy the object: the walk
// must not follow the entries that went.
TEST_F(DynamicPropertiesTest, WalkPassesOverWhatGoesWhileItRuns)
{
    for (const char* name : { "Width", "Height", "Depth", "Weight" })
        owner->addDynamicProperty(describe(name));
    std::vector<std::string> walked;
    COSIterator walk = owner->getDynamicProperties();
    walked.push_back(cosiToProp(walk.nextElement())->getName());
    for (const char* name : { "Width", "Height", "Depth", "Weight" })
        if (walked[0] != name) {
            owner->removeDynamicProperty(COSNameID(name));
            break;
        }
    while (walk.hasMoreElements())
        walked.push_back(cosiToProp(walk.nextElement())->getName());
    EXPECT_EQ(3u, walked.size());

    COSIterator cut = owner->getDynamicProperties();
    EXPECT_TRUE(cut.nextElement());
    owner->destroy(nullptr);
    EXPECT_FALSE(cut.hasMoreElements());
    EXPECT_EQ(nullptr, cut.nextElement());
}

TEST_F(DynamicPropertiesTest, ExistingPropertyObjectIsEnteredUnderItsNameAndOwnedByTheObject)
{
    COSInterfacePtr other = holder();
    COSInterfacePtr moved = add(other, "Size");
    KeptDynamicProp* description = kept.back().get();
    other->removeDynamicProperty(COSNameID("Size"));
    ASSERT_EQ(nullptr, description->getOwningObject());

    instance(owner).addExistingDynamicProperty(moved);
    EXPECT_EQ(moved, owner->getDynamicProperty(COSNameID("Size")));
    EXPECT_EQ(static_cast<COSInterface*>(owner), description->getOwningObject());
    EXPECT_EQ(static_cast<COSInterface*>(moved), description->getRootingObject());
    EXPECT_EQ(1, instance(moved).getInternalCount());
    EXPECT_EQ(nullptr, other->getDynamicProperty(COSNameID("Size")));
}

TEST_F(DynamicPropertiesTest, BadArgumentsAndDestroyedObjectsAreRefused)
{
    EXPECT_THROW(owner->addDynamicProperty(nullptr), std::invalid_argument);
    EXPECT_THROW(instance(owner).addExistingDynamicProperty(nullptr), std::invalid_argument);
    // An object that describes no property.
    expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
        [&] { instance(owner).addExistingDynamicProperty(holder()); });

    COSInterfacePtr loose = add(holder(), "Size");
    COSInterfacePtr destroyed = holder();
    destroyed->destroy(nullptr);
    ASSERT_TRUE(destroyed->isDestroyed());
    const std::int32_t live = COSInterfaceI::getLiveObjectCount();
    expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
        [&] { destroyed->addDynamicProperty(describe("Width")); });
    expectError<InvalidHandleMsgException>("DOVRIK:class:InvalidHandle", "Invalid or deleted object.",
        [&] { instance(destroyed).addExistingDynamicProperty(loose); });
    EXPECT_EQ(nullptr, instance(destroyed).getDynamicPropertyTable());
    EXPECT_EQ(live, COSInterfaceI::getLiveObjectCount());
    EXPECT_EQ(nullptr, instance(owner).getDynamicPropertyTable());
}

TEST_F(DynamicPropertiesTest, RemovalSendsOnePropertyRemovedOnceThePropertyObjectIsGivenBack)
{
    struct Case {
        const char* what;
        const char* present; // the dynamic property the object has, if any
        bool removed;
    };
    const Case cases[] = {
        { "a dynamic property of the object", "Size", true },
        { "a name the table does not hold", "Width", false },
        { "an object without a table", nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COSInterfacePtr object = holder();
        KeptDynamicProp* description = nullptr;
        if (c.present)
            object->addDynamicProperty(description = describe(c.present));
        Heard& removals = hearRemovals(object);
        const std::int32_t live = COSInterfaceI::getLiveObjectCount();

        object->removeDynamicProperty(COSNameID("Size"));
        EXPECT_EQ(std::vector<std::string> { "PropertyRemoved" }, removals.events);
        EXPECT_EQ(std::vector<std::string> { "event.EventData" }, removals.eventClasses);
        // The property object held by nothing else is gone when the event is heard.
        EXPECT_EQ(std::vector<std::int32_t> { live - (c.removed ? 1 : 0) }, removals.liveObjects);
        EXPECT_EQ(nullptr, object->getDynamicProperty(COSNameID("Size")));
        if (description) {
            EXPECT_EQ(
                c.removed ? nullptr : static_cast<COSInterface*>(object), description->getOwningObject());
        }
    }

    // Held elsewhere, the removed property object stays, without the table's reference; its
    // name can be used again.
    COSInterfacePtr held = add(owner, "Size");
    owner->removeDynamicProperty(COSNameID("Size"));
    EXPECT_FALSE(held->isDestroyed());
    EXPECT_EQ(0, instance(held).getInternalCount());
    owner->addDynamicProperty(describe("Size"));
    COSInterfacePtr again = owner->getDynamicProperty(COSNameID("Size"));
    EXPECT_TRUE(again);
    EXPECT_NE(held, again);
}

TEST_F(DynamicPropertiesTest, DestroyingTheOwnerGivesBackEveryPropertyObject)
{
    COSInterfacePtr doomed = holder();
    const std::int32_t live = COSInterfaceI::getLiveObjectCount();
    const std::uint64_t instances = dynamicClass->getInstanceCount();
    for (const char* name : { "Width", "Height", "Depth" }) {
        plain.push_back(std::make_unique<KeptProp>(name));
        doomed->addDynamicProperty(plain.back().get());
    }
    // One held elsewhere too: it outlives the owner, destroyed and without the table's reference.
    COSInterfacePtr held = add(doomed, "Weight");
    ASSERT_EQ(live + 4, COSInterfaceI::getLiveObjectCount());

    doomed->destroy(nullptr);
    EXPECT_TRUE(doomed->isDestroyed());
    EXPECT_EQ(nullptr, instance(doomed).getDynamicPropertyTable());
    EXPECT_TRUE(held->isDestroyed());
    EXPECT_EQ(0, instance(held).getInternalCount());
    EXPECT_EQ(live + 1, COSInterfaceI::getLiveObjectCount());
    held = nullptr;
    EXPECT_EQ(live, COSInterfaceI::getLiveObjectCount());
    EXPECT_EQ(instances, dynamicClass->getInstanceCount());
}

// A listener on one of the owner's own dynamic properties is taken down with the owner while the
// property object it names is still there.
TEST_F(DynamicPropertiesTest, DestroyingTheOwnerTakesDownListenersOnItsOwnDynamicProperties)
{
    COSInterfacePtr doomed = holder();
    const std::int32_t live = COSInterfaceI::getLiveObjectCount();
    plain.push_back(std::make_unique<KeptProp>("Width"));
    doomed->addDynamicProperty(plain.back().get());
    heardLogs.push_back(std::make_unique<Heard>());
    Heard& heard = *heardLogs.back();
    listeners.push_back(COSListener::createListener(new RemovalLog(heard)));
    listeners.back()->attach(doomed, doomed->getDynamicProperty(COSNameID("Width")), COSNameID("PreGet"));

    doomed->destroy(nullptr);
    EXPECT_TRUE(doomed->isDestroyed());
    EXPECT_EQ(nullptr, instance(doomed).getListenerTable());
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(live, COSInterfaceI::getLiveObjectCount()) << "the property object went with the owner";
}

// A description that goes while owned leaves its owner's table under the name it was entered
// with, also after a rename: otherwise the table keeps an object whose description is gone.
TEST_F(DynamicPropertiesTest, AnOwnedDescriptionThatGoesLeavesTheTableAfterARename)
{
    COSInterfacePtr property = add(owner, "Speed");
    ASSERT_NE(nullptr, property);
    kept.back()->setName("Velocity");
    kept.pop_back();
    EXPECT_EQ(nullptr, owner->getDynamicProperty(COSNameID("Speed")));
    EXPECT_EQ(nullptr, owner->getDynamicProperty(COSNameID("Velocity")));
    EXPECT_EQ(nullptr, property->getData(getSchemaDynamicPropertyClassID()));
    EXPECT_EQ(0, instance(property).getInternalCount());
}

// Each allocation of an addition failing in turn leaves the object without the property and the
// description unlinked.
TEST_F(DynamicPropertiesTest, FailedAllocationsLeaveNoTraceOfTheAddition)
{
    COSInterfacePtr object;
    COSInterfacePtr loose;
    KeptDynamicProp* description = nullptr;
    std::int32_t live = 0;
    std::uint64_t instances = 0;
    const auto check = [&](bool raised) -> std::string {
        const bool entered = object->getDynamicProperty(COSNameID("Size")) != nullptr;
        if (!raised)
            return entered ? "" : "the property is missing";
        if (entered || instance(object).getDynamicPropertyTable())
            return "the failed addition left an entry or a table";
        if (description->getOwningObject() != nullptr)
            return "the description keeps the object as its owner";
        if (COSInterfaceI::getLiveObjectCount() != live)
            return "the failed addition left an object behind";
        if (dynamicClass->getInstanceCount() != instances)
            return "the failed addition left the instance counted";
        return "";
    };
    testsupport::sweepAllocationFailures({ "first dynamic property",
        [&] {
            object = holder();
            description = describe("Size");
            live = COSInterfaceI::getLiveObjectCount();
            instances = dynamicClass->getInstanceCount();
        },
        [&] { object->addDynamicProperty(description); }, check });
    testsupport::sweepAllocationFailures({ "existing property object",
        [&] {
            object = holder();
            COSInterfacePtr other = holder();
            loose = add(other, "Size");
            description = kept.back().get();
            other->removeDynamicProperty(COSNameID("Size"));
            live = COSInterfaceI::getLiveObjectCount();
            instances = dynamicClass->getInstanceCount();
        },
        [&] { instance(object).addExistingDynamicProperty(loose); }, check });
}

} // namespace
} // namespace tesk
