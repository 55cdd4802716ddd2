// Each allocation of the everyday roads, failed in turn in a child process: listeners, the
// generic member factories, property access and the class listings.
// Every failure raises out of memory, leaves the object and the tables as they were (or cleanly
// without the new element) and leaks nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericEvent.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSIterator.h>
#include <tesk/COSListener.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "objects/COSListenerI.h"
#include "sim/ChildProcess.h"
#include "sim/TestDataType.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::AllocationRoad;
using testsupport::sweepAllocationFailures;

int gRuns = 0;
bool gOpDeleted = false;

class CountingOp : public COSListenerOp {
public:
    ~CountingOp() override { gOpDeleted = true; }
    void execute(COSEventData*) override { ++gRuns; }
};

void addWalletMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    COSGenericProp* amount
        = COSGenericProp::createNewGenericProp(COSString("Amount"), COSNameID("w"), COSNameID());
    amount->setListenerSetAllowed(true);
    amount->setListenerGetAllowed(true);
    cls->addProperty(amount);
    cls->addProperty(COSGenericProp::createNewGenericProp(COSString("Note"), COSNameID("w"), COSNameID()));
}

void addFreshMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addProperty(COSGenericProp::createNewGenericProp(COSString("Level"), COSNameID("w"), COSNameID()));
    cls->addEvent(COSGenericEvent::createNewGenericEvent(COSString("Rang"), COSNameID()));
}

std::string unless(bool sound, const std::string& fault)
{
    return sound ? std::string() : fault;
}

// A handle class with a watched and a plain property, built in the parent so that every child
// starts from it; each road makes what else it needs.
class AllocationRoadsTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
        COSGenericClass::createNewGenericClass(COSString("Wallet"), &addWalletMembers);
        cls = COSClassI::igetClass(COSNameID("Wallet"), false);
        ASSERT_NE(nullptr, cls);
        cls->checkClass(true);
        // A first instance and a first listener, so that what is made once per class or
        // process is there before the sweeps.
        COSInterfacePtr warm = cls->createInstance();
        COSListener* first = COSListener::createListener(new CountingOp);
        first->attach(warm, prop("Amount"), COSInterface::getPostSetEvent());
        warm->set(nullptr, prop("Amount"), COSValue::fromWord(1));
        (void)warm->get(nullptr, prop("Amount"));
        warm = COSInterfacePtr();
        first->destroy();
    }

    COSInterfacePtr prop(const char* name) { return cls->getProperty(COSNameID(name)); }
    std::uint64_t amount() { return object->get(nullptr, prop("Amount")).word(); }

    // An instance holding 4 in Amount, and a listener of its PostSet when watched.
    void makeObject(bool watched)
    {
        object = cls->createInstance();
        object->set(nullptr, prop("Amount"), COSValue::fromWord(4));
        if (watched) {
            listener = static_cast<COSListenerI*>(COSListener::createListener(new CountingOp));
            listener->attach(object, prop("Amount"), COSInterface::getPostSetEvent());
        }
        gRuns = 0;
    }

    COSClassI* cls = nullptr;
    COSInterfacePtr object;
    COSListenerI* listener = nullptr;
};

TEST_F(AllocationRoadsTest, Listeners)
{
    COSListenerOp* op = nullptr;
    sweepAllocationFailures({ "listener creation",
        [&] {
            op = new CountingOp;
            gOpDeleted = false;
        },
        [&] { listener = static_cast<COSListenerI*>(COSListener::createListener(op)); },
        [this](bool raised) {
            if (raised)
                return unless(gOpDeleted, "the operation was not deleted");
            listener->destroy();
            return std::string();
        } });

    sweepAllocationFailures({ "attach",
        [this] {
            makeObject(false);
            listener = static_cast<COSListenerI*>(COSListener::createListener(new CountingOp));
        },
        [this] { listener->attach(object, prop("Amount"), COSInterface::getPostSetEvent()); },
        [this](bool raised) {
            object->set(nullptr, prop("Amount"), COSValue::fromWord(5));
            const int expected = raised ? 0 : 1;
            if (gRuns != expected)
                return "the listener ran " + std::to_string(gRuns) + " times";
            // Attaching again works: nothing half-made stands in the way.
            listener->attach(object, prop("Amount"), COSInterface::getPostSetEvent());
            object->set(nullptr, prop("Amount"), COSValue::fromWord(6));
            return unless(gRuns == expected + 1, "a second attach does not listen");
        } });

    sweepAllocationFailures({ "detach", [this] { makeObject(true); },
        [this] { listener->detach(object, prop("Amount"), COSInterface::getPostSetEvent()); },
        [this](bool raised) {
            object->set(nullptr, prop("Amount"), COSValue::fromWord(5));
            return unless(gRuns == (raised ? 1 : 0), "the listener ran " + std::to_string(gRuns) + " times");
        } });
}

TEST_F(AllocationRoadsTest, PropertyAccess)
{
    for (bool watched : { false, true }) {
        const std::string kind = watched ? "watched" : "unwatched";
        sweepAllocationFailures(
            { kind + " set (and its notification)", [this, watched] { makeObject(watched); },
                [this] { object->set(nullptr, prop("Amount"), COSValue::fromWord(9)); },
                [this](bool raised) {
                    const std::uint64_t held = amount();
                    if (held != 4 && held != 9)
                        return "the property holds " + std::to_string(held);
                    if (!raised && held != 9)
                        return std::string("the set got through without storing");
                    // Another set goes through whole.
                    object->set(nullptr, prop("Amount"), COSValue::fromWord(11));
                    return unless(amount() == 11, "a later set does not store");
                } });
        sweepAllocationFailures({ kind + " get",
            [this, watched] {
                makeObject(watched);
                if (watched)
                    listener->attach(object, prop("Amount"), COSInterface::getPostGetEvent());
            },
            [this] { (void)object->get(nullptr, prop("Amount")); },
            [this](bool) { return unless(amount() == 4, "the property changed"); } });
    }
}

// A listener that allocates (it makes an instance) ahead of one that only counts: running out
// in the first keeps the second from nothing, and the set stands.
TEST_F(AllocationRoadsTest, NotificationWithListenersThatAllocate)
{
    struct MakingOp : COSListenerOp {
        COSClassI* cls;
        explicit MakingOp(COSClassI* c)
            : cls(c)
        {
        }
        void execute(COSEventData*) override { (void)cls->createInstance(); }
    };
    const std::uint64_t before = cls->getInstanceCount();
    COSListener* maker = nullptr;
    sweepAllocationFailures({ "notification with listeners that allocate",
        [&] {
            makeObject(true);
            // Attached last, so heard first.
            maker = COSListener::createListener(new MakingOp(cls));
            maker->attach(object, prop("Amount"), COSInterface::getPostSetEvent());
        },
        [this] { object->set(nullptr, prop("Amount"), COSValue::fromWord(9)); },
        [&](bool raised) {
            if (!raised && amount() != 9)
                return std::string("the set got through without storing");
            if (!raised && gRuns != 1)
                return "the counting listener ran " + std::to_string(gRuns) + " times";
            maker->destroy();
            object = COSInterfacePtr();
            return unless(cls->getInstanceCount() == before, "an instance made by the listener stays");
        } });
}

TEST_F(AllocationRoadsTest, InstanceCreation)
{
    const std::uint64_t before = cls->getInstanceCount();
    sweepAllocationFailures(
        { "instance allocation and construction", [] {}, [this] { object = cls->createInstance(); },
            [this, before](bool raised) {
                const std::uint64_t counted = cls->getInstanceCount();
                if (raised)
                    return unless(!object && counted == before, "a failed instance stays counted");
                if (!object || counted != before + 1 || !object->isConstructed())
                    return std::string("the instance is not whole");
                object = COSInterfacePtr();
                return unless(cls->getInstanceCount() == before, "the released instance stays counted");
            } });
}

// Destruction does not fail half-way: whatever it is short of, the object ends destroyed,
// uncounted and unwatched.
TEST_F(AllocationRoadsTest, DestructionWithListeners)
{
    const std::uint64_t before = cls->getInstanceCount();
    sweepAllocationFailures({ "destruction with listeners",
        [this] {
            makeObject(true);
            listener->attach(object, object, COSInterface::getObjectBeingDestroyedEvent());
        },
        [this] { object->destroy(nullptr); },
        [this, before](bool) {
            if (!object->isDestroyed() || cls->getInstanceCount() != before)
                return std::string("the object is not destroyed");
            object = COSInterfacePtr();
            listener->destroy();
            return std::string();
        } });
}

TEST_F(AllocationRoadsTest, GenericMembersAndListings)
{
    sweepAllocationFailures({ "generic class with members", [] {},
        [] { COSGenericClass::createNewGenericClass(COSString("Fresh"), &addFreshMembers); },
        [](bool raised) {
            COSClassI* fresh = COSClassI::igetClass(COSNameID("Fresh"), false);
            return unless(
                (fresh == nullptr) == raised, raised ? "the class is registered" : "the class is missing");
        } });

    // Room made beforehand, so that the road's own appends do not allocate.
    std::vector<std::string> names;
    sweepAllocationFailures({ "property listing",
        [&] {
            names.clear();
            names.reserve(4);
        },
        [&] {
            for (COSIterator it = cls->getProperties(); it.hasMoreElements();)
                names.emplace_back(cosiToProp(it.nextElement())->getName());
        },
        [&](bool raised) {
            return unless(
                raised || names == std::vector<std::string> { "Amount", "Note" }, "the listing is wrong");
        } });

    // The other listings: each gives all it gave in a clean run, or raises.
    COSGenericClass::createNewGenericClass(COSString("Fresh"), &addFreshMembers);
    COSClassI* fresh = COSClassI::igetClass(COSNameID("Fresh"), false);
    ASSERT_NE(nullptr, fresh);
    fresh->checkClass(true);
    COSMethodList* constructors = cls->getConstructor();
    const std::vector<std::pair<std::string, std::function<COSIterator()>>> listings = {
        { "method listing", [this] { return cls->getMethods(); } },
        { "event listing", [fresh] { return fresh->getEvents(); } },
        { "enumeration listing", [this] { return cls->getEnumerations(); } },
        { "global type listing", [] { return COSTypeRepository::getGlobalTypes(); } },
        { "constructor listing",
            [constructors] { return constructors ? constructors->getMethods() : COSIterator(); } },
    };
    for (const auto& [name, list] : listings) {
        const auto count = [&list] {
            std::size_t n = 0;
            for (COSIterator it = list(); it.hasMoreElements(); it.nextElement())
                ++n;
            return n;
        };
        const std::size_t whole = count();
        std::size_t counted = 0;
        sweepAllocationFailures({ name, [] {}, [&] { counted = count(); },
            [&](bool raised) { return unless(raised || counted == whole, "the listing is cut short"); } });
    }
}

// A road that loses a block when the library call in it fails: the children's leak check
// must see it.
TEST(AllocationSweep, CatchesAPlantedLeakOnAnErrorRoad)
{
    if (!sim::childrenCheckLeaks())
        GTEST_SKIP() << "only a build with the leak checker sees leaks";
    COSContextI::igetThreadContext();
    int leakingChildren = 0;
    for (long n = 1; n <= 4; ++n) {
        const sim::ChildOutcome outcome = sim::runInChild([n] {
            const testsupport::FailedAttempt failed = testsupport::attemptWithFailure(n, [] {
                auto* partial = new std::vector<int>(8);
                COSNameID("planted.leak.name"); // raises when its allocation fails
                delete partial;
            });
            return failed.outOfMemory ? 1 : 0;
        });
        if (outcome.code == 1)
            leakingChildren += outcome.leaked ? 1 : 0;
        else
            EXPECT_FALSE(outcome.leaked) << "allocation " << n << " got through and leaked";
    }
    EXPECT_GT(leakingChildren, 0);
}

} // namespace
} // namespace tesk
