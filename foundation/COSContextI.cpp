/*
 * Builds the context and keeps the state reached through it: the public and system clients, the
 * client stack, the schema class names, the classes of each directory and the comparisons under
 * way. createThreadContext constructs the context, publishes it and only then runs init, which
 * interns the schema names before the startup routines.
 */
#include "foundation/COSContextI.h"
#include "foundation/OutOfMemory.h"

#include <memory>
#include <new>
#include <utility>

#include <services/Shutdown.h>
#include <tesk/COSMsgException.h>

#include "foundation/DovrikInterfaceDataI.h"
#include "foundation/ScopeExit.h"
#include "foundation/StartupRoutines.h"
#include "foundation/TESK_ShutdownObject.h"

namespace tesk {

namespace {

constexpr std::uint32_t kPackageBucketCount = 101;
constexpr std::uint32_t kClassesInDirBucketCount = 51;
constexpr std::uint32_t kComparisonBucketCount = 51;

// In slot order.
constexpr const char* kSchemaClassNames[kSchemaClassSlotCount] = {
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

TESK_ShutdownObject* makeShutdownObject()
{
    return translateOutOfMemory([] { return new TESK_ShutdownObject(); });
}

} // namespace

COSContext* COSContext::getThreadContext()
{
    return COSContextI::igetThreadContext();
}

COSContext* COSContext::newContext()
{
    return new COSContextI();
}

COSContextI* COSContextI::createThreadContext()
{
    // A constructor that raises gives the block back and leaves the global
    // null, so the next fetch starts again.
    auto* context = new COSContextI();
    // Published before init, so that startup routines that ask for the thread's context find this
    // one.
    threadContext_ = context;
    context->init();
    return threadContext_;
}

COSContextI::COSContextI()
    : packages_(kPackageBucketCount, COSInterfacePtr())
    , publicClient_(COSNameID(), false)
    , systemClient_(COSNameID(), true)
    , classesInDir_(kClassesInDirBucketCount, nullptr)
    , comparisons_(kComparisonBucketCount, nullptr)
    , shutdownObject_(makeShutdownObject())
{
    // The registry owns the object once it holds it; until then it is ours.
    OnFailure dropShutdownObject([this] { delete shutdownObject_; });
    translateOutOfMemory([this] { ShutdownRegistry::RegisterObject(shutdownObject_); });
}

COSContextI::~COSContextI()
{
    // The member is null before the delete runs, so nothing reached from that destructor sees the
    // dying data.
    delete std::exchange(contextData_, nullptr);
    classesInDir_.forEach(
        [](const COSString&, ClassSet*& classes) { delete std::exchange(classes, nullptr); });
    // The shutdown object stays with the registry.
}

void COSContextI::init()
{
    if (initialized_)
        return;
    // Marked before the work starts, so a nested call of init returns at once.
    initialized_ = true;

    // The slot number is the only link between a name and its ID: slot 1 gets "meta.class", so the
    // table must keep the slot order.
    for (int slot = 0; slot < kSchemaClassSlotCount; ++slot)
        schemaClassIDs_[slot] = COSDictionaryI::getNameID(kSchemaClassNames[slot]);
    contextData_ = teskGetContextData();

    teskInitSchemaPackage();
    teskRegisterTESKOpaqueInterface();
    teskInitSchemaClasses();
    registerHeterogeneousClass();
    teskInitQAFFileSubSystem();
    registerBuiltinClasses();
    registerCopyableClass();
    registerSetGetClass();
    registerUnknownPropHandlerClass();
}

ClientData COSContextI::getTopClient() const
{
    if (clientStack_.empty())
        return ClientData { &publicClient_, 0 };
    return clientStack_.back();
}

void COSContextI::growClients(ClientData entry)
{
    translateOutOfMemory([&] { clientStack_.push_back(entry); });
}

void COSContextI::addClassInDir(COSString dir, COSNameID cls)
{
    translateOutOfMemory([&] {
        if (ClassSet* classes = classesInDir_.get(dir)) {
            classes->insert(std::move(cls));
            return;
        }
        // Everything is made before the table changes, so a failure leaves it as it was.
        auto classes = std::make_unique<ClassSet>();
        classes->insert(std::move(cls));
        classesInDir_.put(dir, classes.get());
        // The table owns the set from here; had put raised, the unique_ptr would have freed it.
        classes.release();
    });
}

void COSContextI::removeClassInDir(COSString dir, COSNameID cls)
{
    ClassSet* classes = classesInDir_.get(dir);
    if (!classes)
        return;
    classes->erase(cls);
    if (!classes->empty())
        return;
    // The entry goes before the set is deleted, so the table does not keep a dangling pointer.
    // Emptied sets are dropped, not kept.
    classesInDir_.remove(dir);
    delete classes;
}

const COSContextI::ClassSet* COSContextI::getClassInDir(COSString dir) const
{
    return classesInDir_.get(dir);
}

// The result must be passed to endComparison as previous.
COSInterface* COSContextI::startComparison(COSInterface* a, COSInterface* b)
{
    return comparisons_.put(a, b);
}

void COSContextI::endComparison(COSInterface* a, COSInterface* previous)
{
    // Restores an outer comparison: if a is compared with b and, inside that, with c, ending the
    // inner one puts b back, and ending the outer one, whose previous is null, removes a.
    if (previous)
        comparisons_.put(a, previous);
    else
        comparisons_.remove(a);
}

} // namespace tesk
