// The context: first fetch and start-up, failures during start-up, separate
// contexts, the client stack, classes per directory, the comparison guard
// and the shutdown object.
#include <tesk/COSContext.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <services/Shutdown.h>
#include <tesk/COSClient.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/TESK_ShutdownObject.h"
#include "platform/sim/TestTreeNode.h"
#include "sim/ChildProcess.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/NewProcess.h"

namespace {

using tesk::COSContext;
using tesk::COSContextI;
using tesk::COSNameID;
using tesk::COSString;

const char* const kSchemaNames[] = {
    "meta.package",
    "meta.class",
    "meta.property",
    "meta.DynamicProperty",
    "meta.method",
    "meta.event",
    "meta.type",
    "meta.EnumeratedValue",
    "meta.PackageList",
    "meta.ClassList",
    "meta.PropertyList",
    "meta.MethodList",
    "meta.FunctionList",
    "meta.EventList",
    "meta.TypeList",
    "meta.EnumeratedValueList",
};
constexpr int kSchemaCount = 16;

// How many meta-class slots are filled, checking that they are filled in
// order and that each holds the name the dictionary has for its text.
// Returns -1 when the slots are not a prefix of the list.
int filledSchemaSlots(const COSContextI& context)
{
    int filled = 0;
    while (filled < kSchemaCount && !context.getSchemaClassID(tesk::SchemaClassSlot(filled)).isEmpty())
        ++filled;
    for (int slot = 0; slot < kSchemaCount; ++slot) {
        const COSNameID& id = context.getSchemaClassID(tesk::SchemaClassSlot(slot));
        if ((slot < filled) != !id.isEmpty())
            return -1;
        if (tesk::COSDictionary::queryNameID(kSchemaNames[slot]) != id)
            return -1;
    }
    return filled;
}

using tesk::sim::runInChildren;

TEST(ContextStartup, FirstFetchStartsUpOnce)
{
    testsupport::inNewProcess([] {
        COSContext* fetched = COSContext::getThreadContext();
        COSContextI* context = COSContextI::igetThreadContext();
        ASSERT_EQ(fetched, context);
        EXPECT_TRUE(context->isInitialized());
        EXPECT_EQ(filledSchemaSlots(*context), kSchemaCount);
        EXPECT_NE(context->getContextData(), nullptr);

        const COSNameID getters[] = {
            tesk::getSchemaPackageClassID(),
            tesk::getSchemaClassClassID(),
            tesk::getSchemaPropertyClassID(),
            tesk::getSchemaDynamicPropertyClassID(),
            tesk::getSchemaMethodClassID(),
            tesk::getSchemaEventClassID(),
            tesk::getSchemaTypeClassID(),
            tesk::getSchemaEnumerationClassID(),
            tesk::getSchemaPackageListClassID(),
            tesk::getSchemaClassListClassID(),
            tesk::getSchemaPropertyListClassID(),
            tesk::getSchemaMethodListClassID(),
            tesk::getSchemaFunctionListClassID(),
            tesk::getSchemaEventListClassID(),
            tesk::getSchemaTypeListClassID(),
            tesk::getSchemaEnumerationListClassID(),
        };
        for (int slot = 0; slot < kSchemaCount; ++slot)
            EXPECT_EQ(getters[slot], COSNameID(kSchemaNames[slot])) << kSchemaNames[slot];

        // Later fetches and a second init find everything done.
        const long live = utsim::liveBlocks();
        auto* data = context->getContextData();
        context->init();
        EXPECT_EQ(COSContext::getThreadContext(), context);
        EXPECT_EQ(COSContextI::igetThreadContext(), context);
        EXPECT_EQ(context->getContextData(), data);
        EXPECT_EQ(utsim::liveBlocks(), live);
    });
}

// What a child reports after its first fetch met a failed allocation.
enum StartupOutcome {
    kCompleted = 10, // nothing failed
    kConstructorFailed = 11, // nothing was published; the next fetch built it all
    kInitFailed = 12, // published as far as start-up got; never re-run
};

int firstFetchWithFailure(long n)
{
    const std::size_t registered = svsim::registeredShutdownObjects().size();
    const testsupport::FailedAttempt attempt
        = testsupport::attemptWithFailure(n, [] { COSContext::getThreadContext(); });
    if (!attempt.otherError.empty()) {
        std::fprintf(stderr, "allocation %ld: %s\n", n, attempt.otherError.c_str());
        return 7;
    }
    const bool raised = attempt.outOfMemory;

    if (!raised) {
        const COSContextI* context = COSContextI::igetThreadContext();
        return filledSchemaSlots(*context) == kSchemaCount && context->getContextData() ? kCompleted : 1;
    }
    if (svsim::registeredShutdownObjects().size() == registered) {
        const COSContextI* context = COSContextI::igetThreadContext();
        if (!context->isInitialized() || filledSchemaSlots(*context) != kSchemaCount
            || !context->getContextData())
            return 2;
        return kConstructorFailed;
    }
    const long live = utsim::liveBlocks();
    COSContextI* context = COSContextI::igetThreadContext();
    if (COSContext::getThreadContext() != context || !context->isInitialized())
        return 3;
    context->init();
    if (utsim::liveBlocks() != live)
        return 4; // start-up ran again
    const int filled = filledSchemaSlots(*context);
    if (filled < 0)
        return 5;
    // The context data comes after all sixteen names.
    if (context->getContextData() && filled != kSchemaCount)
        return 6;
    return kInitFailed;
}

// Start-up registers the standard types and the built-in classes: several thousand
// allocations. Each test fails one stretch of them in turn, a batch of children at a time, so
// that the stretches run side by side and each stays within a test's time limit.
constexpr long kStretch = 500;
constexpr int kStretches = 30;

class ContextStartupSweep : public testing::TestWithParam<int> { };

TEST_P(ContextStartupSweep, FailedAllocationsDuringTheFirstFetch)
{
    const int stretch = GetParam();
    testsupport::inNewProcess([stretch] {
        const long begin = 1 + stretch * kStretch;
        const long end = begin + kStretch;
        std::vector<int> outcomes;
        constexpr long kBatch = 16;
        bool completed = false;
        for (long first = begin; first < end && !completed; first += kBatch) {
            for (const auto& child : runInChildren(
                     first, std::min(kBatch, end - first), [](long n) { return firstFetchWithFailure(n); })) {
                const int outcome = child.code;
                EXPECT_FALSE(child.leaked) << "allocation " << begin + long(outcomes.size());
                outcomes.push_back(outcome);
                if (outcome != kConstructorFailed && outcome != kInitFailed) {
                    ASSERT_EQ(outcome, kCompleted) << "allocation " << begin + long(outcomes.size()) - 1;
                    completed = true;
                    break;
                }
            }
        }
        if (stretch == kStretches - 1) {
            ASSERT_TRUE(completed) << "start-up makes more allocations than the sweep fails";
        }
        if (completed && outcomes.size() > 1)
            std::printf("start-up allocations: %ld\n", begin + long(outcomes.size()) - 2);

        // Construction failures first, then failures inside start-up: at least
        // one for each of the sixteen names and one for the context data.
        std::size_t constructorFailures = 0;
        while (constructorFailures < outcomes.size() && outcomes[constructorFailures] == kConstructorFailed)
            ++constructorFailures;
        const std::size_t failures = outcomes.size() - (completed ? 1 : 0);
        for (std::size_t i = constructorFailures; i < failures; ++i)
            EXPECT_EQ(outcomes[i], kInitFailed) << "allocation " << begin + long(i);
        if (stretch == 0) {
            EXPECT_GE(constructorFailures, 1u);
            EXPECT_GE(failures - constructorFailures, std::size_t(kSchemaCount + 1));
        } else {
            EXPECT_EQ(constructorFailures, 0u) << "the context is made before start-up begins";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Stretches, ContextStartupSweep, testing::Range(0, kStretches));

TEST(ContextStartup, NewContextIsSeparateAndNotStarted)
{
    testsupport::inNewProcess([] {
        const auto& registered = svsim::registeredShutdownObjects();
        const std::size_t before = registered.size();
        COSContextI* separate = static_cast<COSContextI*>(COSContext::newContext());
        // Its own shutdown object, and no process context made on the way.
        ASSERT_EQ(registered.size(), before + 1);
        EXPECT_EQ(registered.back(), separate->getShutdownObject());
        EXPECT_FALSE(separate->isInitialized());
        for (int slot = 0; slot < kSchemaCount; ++slot)
            EXPECT_TRUE(separate->getSchemaClassID(tesk::SchemaClassSlot(slot)).isEmpty());
        EXPECT_EQ(separate->getContextData(), nullptr);

        COSContext* process = COSContext::getThreadContext();
        EXPECT_EQ(registered.size(), before + 2);
        EXPECT_NE(process, separate);
        EXPECT_TRUE(COSContextI::igetThreadContext()->isInitialized());
        COSContext* another = COSContext::newContext();
        EXPECT_EQ(COSContext::getThreadContext(), process);
        EXPECT_FALSE(separate->isInitialized());

        // Its own tables are its own.
        separate->addClassInDir(COSString("/dir"), COSNameID("A"));
        EXPECT_EQ(COSContextI::igetThreadContext()->getClassInDir(COSString("/dir")), nullptr);

        // A context going away leaves its shutdown object with the registry,
        // which goes on calling it; keep it reachable as the registry does.
        static tesk::TESK_ShutdownObject* stillRegistered[2];
        stillRegistered[0] = separate->getShutdownObject();
        stillRegistered[1] = static_cast<COSContextI*>(another)->getShutdownObject();
        delete another;
        delete separate;
        svsim::terminate();
        EXPECT_TRUE(stillRegistered[0]->isTerminating());
    });
}

TEST(ContextClients, TopClientFollowsTheStack)
{
    COSContextI* context = COSContextI::igetThreadContext();
    const tesk::COSClient* publicClient = COSGetPublicClient();
    const tesk::COSClient* systemClient = COSGetSystemClient();
    EXPECT_FALSE(COSIsSystemClient(publicClient));
    EXPECT_TRUE(COSIsSystemClient(systemClient));
    EXPECT_TRUE(publicClient->getClassID().isEmpty());
    EXPECT_TRUE(systemClient->getClassID().isEmpty());

    const tesk::ClientData empty { publicClient, 0 };
    EXPECT_EQ(context->getTopClient(), empty);
    tesk::COSClient own(COSNameID("some.Class"), false);
    const tesk::ClientData pushed { &own, 3 };
    context->pushClient(pushed);
    EXPECT_EQ(context->getTopClient(), pushed);
    context->pushClient({ systemClient, -1 });
    EXPECT_EQ(context->getTopClient(), (tesk::ClientData { systemClient, -1 }));
    context->popClient();
    EXPECT_EQ(context->getTopClient(), pushed);
    context->popClient();
    EXPECT_EQ(context->getTopClient(), empty);
    context->popClient(); // nothing left to pop
    EXPECT_EQ(context->getTopClient(), empty);
}

TEST(ContextTables, ClassesPerDirectory)
{
    COSContextI* context = COSContextI::igetThreadContext();
    const COSString dir("/path/to/classes");
    const COSNameID a("ClassA");
    const COSNameID b("ClassB");
    const std::uint32_t entries = context->getClassesInDirTable().getCount();

    EXPECT_EQ(context->getClassInDir(dir), nullptr);
    context->removeClassInDir(dir, a); // no entries: nothing changes
    EXPECT_EQ(context->getClassInDir(dir), nullptr);
    EXPECT_EQ(context->getClassesInDirTable().getCount(), entries);

    context->addClassInDir(dir, a);
    context->addClassInDir(COSString("/path/to/classes"), a); // keyed by text
    context->addClassInDir(dir, b);
    const auto* classes = context->getClassInDir(dir);
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(*classes, (COSContextI::ClassSet { a, b }));
    EXPECT_EQ(context->getClassesInDirTable().getCount(), entries + 1);

    context->removeClassInDir(dir, a);
    EXPECT_EQ(*context->getClassInDir(dir), (COSContextI::ClassSet { b }));
    context->removeClassInDir(dir, a);
    context->removeClassInDir(dir, b);
    EXPECT_EQ(context->getClassInDir(dir), nullptr);
    EXPECT_EQ(context->getClassesInDirTable().getCount(), entries);

    // The null directory and "" are one directory.
    context->addClassInDir(COSString(), a);
    ASSERT_NE(context->getClassInDir(COSString("")), nullptr);
    context->removeClassInDir(COSString(""), a);
    EXPECT_EQ(context->getClassInDir(COSString()), nullptr);
}

TEST(ContextTables, FailedDirectoryEntryChangesNothing)
{
    COSContextI* context = COSContextI::igetThreadContext();
    const COSString dir("/no/room");
    const COSNameID a("ClassA");
    const std::uint32_t entries = context->getClassesInDirTable().getCount();
    utsim::failAllocationAfter(1);
    EXPECT_THROW(context->addClassInDir(dir, a), tesk::COSOutOfMemoryException);
    utsim::failAllocationAfter(0);
    EXPECT_EQ(context->getClassInDir(dir), nullptr);
    EXPECT_EQ(context->getClassesInDirTable().getCount(), entries);
}

TEST(ContextTables, ComparisonGuardRestoresOuterPartners)
{
    COSContextI* context = COSContextI::igetThreadContext();
    tesk::sim::TestTreeNode nodeA("a"), nodeB("b"), nodeC("c");
    tesk::COSInterface* first = &nodeA;
    tesk::COSInterface* b = &nodeB;
    tesk::COSInterface* c = &nodeC;

    EXPECT_EQ(context->startComparison(first, b), nullptr);
    EXPECT_EQ(context->startComparison(first, c), b);
    context->endComparison(first, b);
    EXPECT_EQ(context->startComparison(first, b), b);
    context->endComparison(first, b);
    context->endComparison(first, nullptr);
    EXPECT_EQ(context->startComparison(first, c), nullptr);
    context->endComparison(first, nullptr);
    context->endComparison(first, nullptr); // no entry left: nothing changes
    EXPECT_EQ(context->startComparison(b, first), nullptr);
    context->endComparison(b, nullptr);
}

TEST(ContextShutdown, TerminationSetsTheFlag)
{
    testsupport::inNewProcess([] {
        COSContextI* context = COSContextI::igetThreadContext();
        tesk::TESK_ShutdownObject* shutdown = context->getShutdownObject();
        ASSERT_NE(shutdown, nullptr);
        const auto& registered = svsim::registeredShutdownObjects();
        EXPECT_NE(std::find(registered.begin(), registered.end(), shutdown), registered.end());
        EXPECT_EQ(shutdown->getName(), nullptr);
        EXPECT_FALSE(shutdown->isTerminating());
        svsim::terminate();
        EXPECT_TRUE(shutdown->isTerminating());
    });
}

} // namespace
