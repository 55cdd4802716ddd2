// Instances of a class: making, allocating, counting, constructing, copying and destroying them.
#include "classes/COSClassI.h"

#include <cstring>
#include <exception>
#include <utility>

#include <boost/container/small_vector.hpp>

#include <fl/except.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSConstructorInfo.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSEnumInfo.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSModule.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassInstanceEventDataI.h"
#include "classes/ClientTracker.h"
#include "classes/ConstructorInstance.h"
#include "classes/DisplayHooks.h"
#include "classes/omObjectArrayI.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/COSGenericEnumI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/FirstError.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

COSDataType* typeOf(const COSDataTypePtr& type)
{
    return COSDataTypePtrHelper().getObject(type);
}

/// The class that defines a generic property, for the initial-value error.
const char* definingClassName(COSGenericPropI* property, const COSNameID& fallback)
{
    const COSNameID& defining = property->getDefiningClass();
    return (defining.isEmpty() ? fallback : defining).getText();
}

const COSNameID& instanceCreatedEvent()
{
    static const COSNameID name("InstanceCreated");
    return name;
}

const COSNameID& instanceDestroyedEvent()
{
    static const COSNameID name("InstanceDestroyed");
    return name;
}

} // namespace

COSInterfacePtr COSClassI::getInstanceInterface()
{
    checkClass(true);
    if (!layoutFactory_)
        return nullptr;
    return COSInterfacePtr((this->*layoutFactory_)());
}

void COSClassI::allocateInstance(COSInterfacePtr object)
{
    checkClass(true);
    if (object)
        allocateInstanceData(COSInterfaceI::from(object), object);
}

void COSClassI::allocateInstanceData(COSInterfaceI* instance, COSInterface* object)
{
    // Plain blocks are made without running code, so the current plan needs no hold for them.
    boost::intrusive_ptr<const InstancePlan> held;
    const InstancePlan* const plan
        = isInstancePlanCurrent() && plan_->plainBlocks ? plan_.get() : (held = getInstancePlan()).get();
    std::size_t allocated = 0;
    try {
        for (; allocated < plan->blocks.size(); ++allocated) {
            const InstancePlan::DataBlock& block = plan->blocks[allocated];
            if (!block.cls)
                continue;
            // A plain block of no bytes is none.
            void* data = !block.plain ? block.cls->info_->allocateInstance(object)
                : block.bytes == 0    ? nullptr
                                      : allocatePlainBlock(block, instance);
            if (void** slot = allocated == 0 ? ownBlockSlot(instance) : nullptr)
                *slot = data;
            else
                object->setData(block.name, data);
        }
        // Inside the try: a module whose first use raises leaves no blocks behind.
        if (instanceCount_ == 0 && !plan->plainBlocks) {
            if (COSModule* module = info_->getModule())
                module->incrUseCount();
        }
    } catch (...) {
        // The instance is not allocated yet, so its destruction would not
        // free the blocks made so far.
        while (allocated-- > 0) {
            const InstancePlan::DataBlock& block = plan->blocks[allocated];
            if (void* data = object->getData(block.name); data && block.cls) {
                if (block.plain)
                    freePlainBlock(instance, data);
                else
                    block.cls->info_->deallocateInstance(object, data);
            }
            object->setData(block.name, nullptr);
        }
        throw;
    }
    if (instance)
        instance->setAllocated(true);
    for (COSClassI* counted : plan->counted)
        ++counted->instanceCount_;
}

void** COSClassI::ownBlockSlot(COSInterfaceI* instance)
{
    // A plan's first block is named after the first data class, which is the class's own name
    // from its making on: no names need comparing.
    if (!instance || instance->getClassI() != this)
        return nullptr;
    return instance->getSingleBlockSlot();
}

void* COSClassI::allocatePlainBlock(const InstancePlan::DataBlock& block, COSInterfaceI* instance)
{
    unsigned char* room = instance ? instance->getInlineRoom() : nullptr;
    if (room && block.inlineOffset + block.bytes <= instance->getInlineRoomSize()) {
        // The room is zero until it is first handed out; a block made there again must be too.
        if (!instance->markInlineRoomUsed())
            std::memset(room + block.inlineOffset, 0, block.bytes);
        return room + block.inlineOffset;
    }
    return block.plain->allocateInstance(instance);
}

void COSClassI::freePlainBlock(COSInterfaceI* instance, void* data)
{
    unsigned char* room = instance ? instance->getInlineRoom() : nullptr;
    auto* bytes = static_cast<unsigned char*>(data);
    if (!room || bytes < room || bytes >= room + instance->getInlineRoomSize())
        utFree(data);
}

void COSClassI::releasePlainBlock(const InstancePlan::DataBlock& block, COSInterface* object, void* data)
{
    // The generic definition's walk, with the slots known to hold nothing left out.
    for (const InstancePlan::DataBlock::Release& release : block.releases) {
        if (release.bySlot) {
            std::uint64_t word = 0;
            std::memcpy(
                &word, static_cast<const unsigned char*>(data) + release.property->getOffset(), sizeof word);
            if (word == 0)
                continue;
        }
        COSGenericClassI::releaseValue(release.property, object);
    }
}

void COSClassI::deallocateInstance(COSInterface* object)
{
    if (object && object->isAllocated())
        deallocateInstanceData(COSInterfaceI::from(object), object);
}

void COSClassI::deallocateInstance(COSInterfaceI* object)
{
    if (object && object->isAllocated())
        deallocateInstanceData(object, object);
}

void COSClassI::deallocateAllocated(COSInterfaceI* object)
{
    if (isInstancePlanCurrent() && plan_->plainBlocks)
        deallocatePlainBlocks(object, object);
    else
        deallocateInstanceData(object, object);
}

boost::intrusive_ptr<const InstancePlan> COSClassI::rebuildEndOfLifePlan()
{
    try {
        return rebuildInstancePlan();
    } catch (...) {
        // Short of memory for a new plan, the last one still names only what lives as long
        // as the instance: its data classes, their members and delete methods.
        if (!plan_)
            throw;
        return plan_;
    }
}

void COSClassI::deallocatePlainBlocks(COSInterfaceI* instance, COSInterface* object)
{
    // Nothing here runs code before the last step, so the plan needs no hold.
    const InstancePlan& plan = *plan_;
    for (std::size_t i = plan.blocks.size(); i-- > 0;) {
        const InstancePlan::DataBlock& block = plan.blocks[i];
        void** const slot = i == 0 ? ownBlockSlot(instance) : nullptr;
        void* data = slot ? *slot : object->getData(block.name);
        if (block.cls && data)
            freePlainBlock(instance, data);
        if (slot)
            *slot = nullptr;
        else
            object->setData(block.name, nullptr);
    }
    const bool wasCounted = instanceCount_ > 0;
    for (COSClassI* counted : plan.counted) {
        if (counted->instanceCount_ > 0)
            --counted->instanceCount_;
    }
    // May free this class, so nothing of it is used after it.
    if (wasCounted && instanceCount_ == 0 && std::exchange(keepsReplacedEntry_, false))
        metaObject_->releaseReference();
}

void COSClassI::deallocateInstanceData(COSInterfaceI* instance, COSInterface* object)
{
    if (isInstancePlanCurrent() && plan_->plainBlocks) {
        deallocatePlainBlocks(instance, object);
        return;
    }
    boost::intrusive_ptr<const InstancePlan> plan;
    try {
        plan = getEndOfLifePlan();
    } catch (...) {
        // Without any plan the blocks are found by name, as the plan would find them.
    }
    // Blocks the definitions never gave out are not handed back to them. A definition that
    // raises keeps neither the other blocks nor the count.
    FirstError steps;
    for (std::size_t i = plan ? plan->blocks.size() : dataClasses_.size(); i-- > 0;) {
        const InstancePlan::DataBlock* planned = plan ? &plan->blocks[i] : nullptr;
        const COSNameID& name = planned ? planned->name : dataClasses_[i];
        COSClassI* dataClass = planned ? planned->cls : i == 0 ? this : igetClass(name, false);
        void** const slot = planned && i == 0 ? ownBlockSlot(instance) : nullptr;
        void* data = slot ? *slot : object->getData(name);
        if (dataClass && data) {
            steps.run([&] {
                COSGenericClassI* plain = planned ? planned->plain : plainDefinition(dataClass->info_);
                if (!plain) {
                    dataClass->info_->deallocateInstance(object, data);
                    return;
                }
                if (planned && plain->getClass())
                    releasePlainBlock(*planned, object, data);
                else if (!planned)
                    plain->releaseInstanceValues(object);
                freePlainBlock(instance, data);
            });
        }
        if (slot)
            *slot = nullptr;
        else
            object->setData(name, nullptr);
    }
    const bool wasCounted = instanceCount_ > 0;
    if (plan) {
        for (COSClassI* counted : plan->counted) {
            if (counted->instanceCount_ > 0)
                --counted->instanceCount_;
        }
    } else {
        decrInstanceCount();
    }
    if (wasCounted && instanceCount_ == 0) {
        // The module's last use may run its file's code, which may raise.
        if (COSModule* module = info_->getModule())
            steps.run([module] { module->decrUseCount(); });
        // May free this class, so nothing of it is used after it.
        if (std::exchange(keepsReplacedEntry_, false))
            metaObject_->releaseReference();
    }
    steps.rethrow();
}

// The count walks without a plan: making one could fail where counting must not.

void COSClassI::incrInstanceCount()
{
    ++instanceCount_;
    for (const COSNameID& name : directSuperclasses_) {
        if (COSClassI* superclass = igetClass(name, false))
            superclass->incrInstanceCount();
    }
}

void COSClassI::decrInstanceCount()
{
    if (instanceCount_ > 0)
        --instanceCount_;
    for (const COSNameID& name : directSuperclasses_) {
        if (COSClassI* superclass = igetClass(name, false))
            superclass->decrInstanceCount();
    }
}

COSInterfacePtr COSClassI::createInstance()
{
    checkBuilt();
    if (!layoutFactory_)
        return nullptr;
    COSInterfaceI* made = (this->*layoutFactory_)();
    COSInterfacePtr object(made);
    allocateInstanceData(made, made);
    bool constructs = false;
    if (isInstancePlanCurrent() && plan_->initFromImage && !plan_->anyDefaults) {
        // No default to copy in, so init() would do nothing.
        constructs = plan_->defaultConstructor;
    } else {
        // What init() does for an instance of this class.
        initInstance(made);
        constructs
            = isInstancePlanCurrent() ? plan_->defaultConstructor : getInstancePlan()->defaultConstructor;
    }
    // The record of the object under construction is for constructor code alone.
    if (!constructs) {
        made->activate();
        return object;
    }
    ConstructorInstance underConstruction(object);
    callDefaultConstructor(object);
    return underConstruction.getObject();
}

void COSClassI::activateInstance(COSInterfacePtr object)
{
    if (object)
        object->activate();
}

void COSClassI::callDefaultConstructor(COSInterfacePtr object)
{
    checkClass(true);
    COSMethodInfo* chosen = getInstancePlan()->defaultConstructor;
    if (!chosen)
        return;

    COSDataTypePtr outputType;
    if (COSMethodSignature* signature = chosen->getMethodSignature();
        signature && signature->getNumberOfOutputs() > 0)
        outputType = COSDataTypePtr(signature->getOutputType(0));

    vqArray_tag* array = omCreateTESKMatrix(1, 1, classID_);
    omSetArrayElement(array, 0, object);
    COSValue outputs[1] = { COSValue(array) };
    COSConstructorInfo info { classID_, chosen, 1, outputs, 0, nullptr };
    callConstructor(info);

    if (COSDataType* type = typeOf(outputType))
        type->destroy(outputs[0]);
    else if (pointerValue<vqArray_tag*>(outputs[0]) == array)
        // Without a type to release it, the array would hold the object until
        // its temporaries context ends.
        vqDestroyArray(array);
}

void COSClassI::callConstructor(COSConstructorInfo& info)
{
    callConstructor(info, &client_);
}

void COSClassI::callConstructor(COSConstructorInfo& info, const COSClient* client)
{
    checkClass(true);
    if (!info.method)
        return;
    int outputCount = info.outputCount;
    info.method->invoke(client, outputCount, info.outputs, info.inputCount, info.inputs);
    info.outputCount = outputCount;
}

void COSClassI::callSuperclassConstructors(
    COSInterfacePtr object, int count, COSConstructorInfo* infos, bool callDefaults)
{
    checkClass(true);
    std::vector<bool> constructed(directSuperclasses_.size(), false);
    for (int i = 0; infos && i < count; ++i) {
        COSConstructorInfo& info = infos[i];
        // Only direct superclasses have a place to record the call; another
        // name is not called and leaves the table as it is.
        std::int32_t const position = superclassData_.get(info.classID).directPosition;
        if (position < 0 || static_cast<std::size_t>(position) >= directSuperclasses_.size())
            continue;
        if (COSClassI* superclass = igetClass(info.classID, false))
            superclass->callConstructor(info);
        constructed[static_cast<std::size_t>(position)] = true;
    }
    if (!callDefaults)
        return;
    for (std::size_t i = 0; i < directSuperclasses_.size(); ++i) {
        if (constructed[i])
            continue;
        if (COSClassI* superclass = igetClass(directSuperclasses_[i], false))
            superclass->callDefaultConstructor(object);
    }
}

void COSClassI::callLoadConstructors(COSInterfacePtr object)
{
    checkClass(true);
    for (const COSNameID& name : directSuperclasses_) {
        COSClassI* superclass = igetClass(name, false);
        if (!superclass)
            continue;
        if (superclass->isConstructedOnLoad())
            superclass->callDefaultConstructor(object);
        else
            superclass->callLoadConstructors(object);
    }
}

void COSClassI::destroyInstance(COSInterfacePtr object)
{
    runDestructors(object);
}

void COSClassI::runDestructors(COSInterface* object)
{
    if (!isInstancePlanCurrent() || plan_->anyDestructor)
        runPlannedDestructors(object);
}

void COSClassI::runPlannedDestructors(COSInterface* object)
{
    boost::intrusive_ptr<const InstancePlan> plan = getEndOfLifePlan();
    for (std::size_t i = 0; i < plan->components.size(); ++i) {
        const InstancePlan::Component& component = plan->components[i];
        if (!component.cls || !component.destructor || !component.cls->isHandleClass())
            continue;
        component.cls->runDestructor(component.destructor, COSInterfacePtr(object));
        // A delete method that changed classes leaves the rest to a plan worked out anew.
        if (plan != plan_)
            plan = getEndOfLifePlan();
    }
}

void COSClassI::runDestructor(COSMethodInfo* destructor, COSInterfacePtr object)
{
    struct ArrayGuard {
        vqArray_tag* array;
        ~ArrayGuard() { vqDestroyArray(array); }
    } wrapped { omCreateCOSInterfaceScalar(object) };
    vq::TemporaryScope temporaries;
    try {
        ClientTracker caller(&client_, 1);
        int outputCount = 0;
        COSValue input(wrapped.array);
        destructor->invoke(&client_, outputCount, nullptr, 1, &input);
    } catch (const std::exception&) {
        // A failing delete method does not stop the destruction.
    }
}

void COSClassI::copyAndInitSetup()
{
    if (copyInitSetupDone_)
        return;
    copyInitSetupDone_ = true;
    // The plans copy the defaults of the lists.
    invalidateInstancePlans();
    copyByListAllowed_ = true;
    initByListAllowed_ = true;

    // Sorts every property of the hierarchy into the two lists; one property
    // that is not generic sends the class down the visitor road for good.
    class CopySetupVisitor : public COSVisitor<COSInterface*> {
    public:
        CopySetupVisitor(bool* copyAllowed, bool* initAllowed, std::vector<COSGenericPropI*>* copyList,
            std::vector<COSGenericPropI*>* initList)
            : copyAllowed_(copyAllowed)
            , initAllowed_(initAllowed)
            , copyList_(copyList)
            , initList_(initList)
        {
        }
        void visit(COSInterface* member) override
        {
            COSPropInfo* property = cosiToProp(member);
            if (!property)
                return;
            auto* generic = dynamic_cast<COSGenericPropI*>(property);
            const bool stored = !property->isDependent() && !property->isStatic();
            if (*copyAllowed_ && stored && property->isCopyAllowed())
                sort(generic, *copyAllowed_, *copyList_);
            if (*initAllowed_ && stored && property->isInitAllowed())
                sort(generic, *initAllowed_, *initList_);
        }

    private:
        static void sort(COSGenericPropI* generic, bool& allowed, std::vector<COSGenericPropI*>& list)
        {
            if (generic) {
                list.push_back(generic);
            } else {
                list.clear();
                allowed = false;
            }
        }

        bool* copyAllowed_;
        bool* initAllowed_;
        std::vector<COSGenericPropI*>* copyList_;
        std::vector<COSGenericPropI*>* initList_;
    } visitor(&copyByListAllowed_, &initByListAllowed_, &copyList_, &initList_);
    applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&visitor));
}

void COSClassI::initInstance(COSInterfaceI* object)
{
    if (!copyInitSetupDone_)
        copyAndInitSetup();
    if (!object)
        return;
    if (!initByListAllowed_) {
        initInstancePropertyValues(*this, object);
        return;
    }
    // The image is copied without running code; only the late defaults need the plan held.
    boost::intrusive_ptr<const InstancePlan> held;
    const InstancePlan* const plan = isInstancePlanCurrent() ? plan_.get() : (held = getInstancePlan()).get();
    if (!plan->initFromImage) {
        applyFactoryDefaults(object, initList_);
        return;
    }
    for (const InstancePlan::DataBlock& block : plan->blocks) {
        if (block.runs.empty())
            continue;
        void** const slot = &block == &plan->blocks.front() ? ownBlockSlot(object) : nullptr;
        auto* data = static_cast<unsigned char*>(slot ? *slot : object->getData(block.name));
        if (!data)
            continue;
        for (const InstancePlan::DefaultRun& run : block.runs)
            std::memcpy(data + run.offset, block.image.data() + run.offset, run.length);
    }
    if (!plan->lateDefaults.empty()) {
        const boost::intrusive_ptr<const InstancePlan> kept(plan);
        applyFactoryDefaults(object, kept->lateDefaults);
    }
}

void COSClassI::applyFactoryDefaults(COSInterfaceI* object, const std::vector<COSGenericPropI*>& properties)
{
    for (COSGenericPropI* property : properties) {
        try {
            property->setRawValue(object, property->getFactoryDefault());
        } catch (const COSMsgException& error) {
            throwError<IllegalInitialValueMsgException>(
                property->getName(), definingClassName(property, classID_), error.GetMessageTxt());
        }
    }
}

void COSClassI::copyInstance(COSInterfaceI* target, COSInterfaceI* source)
{
    copyAndInitSetup();
    if (!target || !source)
        return;
    if (!target->isAllocated())
        allocateInstance(target);
    if (copyByListAllowed_) {
        for (COSGenericPropI* property : copyList_)
            property->setRawValue(target, property->getRawValue(source));
        return;
    }

    class CopyVisitor : public COSVisitor<COSInterface*> {
    public:
        CopyVisitor(COSInterfaceI* target, COSInterfaceI* source)
            : target_(target)
            , source_(source)
        {
        }
        void visit(COSInterface* member) override
        {
            COSPropInfo* property = cosiToProp(member);
            if (!property || !property->isCopyAllowed() || property->isDependent())
                return;
            if (auto* generic = dynamic_cast<COSGenericPropI*>(property)) {
                generic->setRawValue(target_, generic->getRawValue(source_));
                return;
            }
            try {
                vq::TemporaryScope outer;
                const COSClient* system = COSGetSystemClient();
                COSValue value = source_->igetDirect(system, member);
                {
                    vq::TemporaryScope inner;
                    target_->isetDirect(system, member, value);
                }
                property->releaseValue(source_, value);
                if (property->isListenerGetAllowed())
                    source_->notifyPostGet(COSInterfacePtr(member));
            } catch (const fl::except::IUserException&) {
                // The destination keeps its value of this property.
            }
        }

    private:
        COSInterfaceI* target_;
        COSInterfaceI* source_;
    } visitor(target, source);
    applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&visitor));
}

bool COSClassI::anyComponentListened() const
{
    for (const InstancePlan::Component& component : plan_->components) {
        if (component.listened && component.listened->getListenerTable())
            return true;
    }
    return false;
}

bool COSClassI::mayHearInstanceEvents() const
{
    if (!isInstancePlanCurrent() || !plan_->heardOnlyThroughTables)
        return true;
    return anyComponentListened();
}

bool COSClassI::hasQuietEndOfLife() const
{
    // A quiet plan is heard only through the tables.
    return isInstancePlanCurrent() && plan_->quietEnd && !anyComponentListened();
}

void COSClassI::sendInstanceEvent(const COSNameID& (*event)(), COSInterface* object)
{
    boost::intrusive_ptr<const InstancePlan> plan = getEndOfLifePlan();
    // A meta object without listeners hears nothing, so neither the event data nor the event's
    // name is made for it: the first destruction of a process must not intern names nobody
    // asked for.
    for (std::size_t i = 0; i < plan->components.size(); ++i) {
        const InstancePlan::Component& component = plan->components[i];
        if (!component.metaObject || (component.listened && !component.listened->getListenerTable()))
            continue;
        COSInterfacePtr metaObject(component.metaObject);
        COSClassInstanceEventDataI data(event(), metaObject, object);
        metaObject->send(&client_, event(), &data);
        // A listener that changed classes leaves the rest to a plan worked out anew.
        if (plan != plan_)
            plan = getEndOfLifePlan();
    }
}

void COSClassI::notifyInstanceCreated(COSInterface* object)
{
    if (mayHearInstanceEvents())
        sendInstanceEvent(&instanceCreatedEvent, object);
}

void COSClassI::notifyInstanceDestroyed(COSInterface* object)
{
    if (mayHearInstanceEvents())
        sendInstanceEvent(&instanceDestroyedEvent, object);
}

namespace {

std::size_t elementBytes(vqClassID id)
{
    switch (id) {
    case vqLogicalClass:
        return sizeof(bool);
    case vqCharClass:
        return sizeof(vqChar);
    case vqInt8Class:
    case vqUint8Class:
        return 1;
    case vqInt16Class:
    case vqUint16Class:
        return 2;
    case vqSingleClass:
    case vqInt32Class:
    case vqUint32Class:
        return 4;
    case vqDoubleClass:
    case vqInt64Class:
    case vqUint64Class:
        return 8;
    default:
        return 0;
    }
}

/// Whether b holds what a holds: same class, size and contents (objects by identity).
bool sameContents(const vqArray_tag* a, const vqArray_tag* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->classID() != b->classID() || a->isComplex() != b->isComplex())
        return false;
    std::size_t const n = vqGetNumberOfElements(a);
    std::size_t const dims = vqGetNumberOfDimensions(a);
    if (dims != vqGetNumberOfDimensions(b)
        || std::memcmp(vqGetDims(a), vqGetDims(b), dims * sizeof(std::size_t)) != 0)
        return false;
    switch (a->classID()) {
    case vqCellClass:
        for (std::size_t i = 0; i < n; ++i)
            if (!sameContents(vqGetCell(a, i), vqGetCell(b, i)))
                return false;
        return true;
    case vqStructClass:
    case vqObjectClass: {
        const int fields = vqGetNumberOfFields(a);
        if (fields != vqGetNumberOfFields(b))
            return false;
        for (int f = 0; f < fields; ++f)
            if (std::strcmp(vqGetFieldNameByNumber(a, f), vqGetFieldNameByNumber(b, f)) != 0)
                return false;
        for (std::size_t i = 0; i < n; ++i)
            for (int f = 0; f < fields; ++f)
                if (!sameContents(vqGetFieldByNumber(a, i, f), vqGetFieldByNumber(b, i, f)))
                    return false;
        return true;
    }
    case vqOpaqueClass:
        return vqGetSubclass(a) == vqGetSubclass(b)
            && std::memcmp(vqGetData(a), vqGetData(b), n * sizeof(vqOpaqueWord)) == 0;
    default: {
        std::size_t const bytes = elementBytes(a->classID()) * n;
        if (bytes == 0)
            return n == 0;
        if (std::memcmp(vqGetData(a), vqGetData(b), bytes) != 0)
            return false;
        return !a->isComplex() || std::memcmp(vqGetImagData(a), vqGetImagData(b), bytes) == 0;
    }
    }
}

/// Every element of the object array is an object of the class or of a subclass.
bool isObjectArrayOf(const vqArray_tag* array, const char* className, const COSNameID& classID)
{
    if (vqIsA(array, className))
        return true;
    std::size_t const n = vqGetNumberOfElements(array);
    for (std::size_t i = 0; i < n; ++i) {
        COSInterfacePtr element = omGetArrayElement(array, i);
        COSClass* cls = element ? element->getClass() : nullptr;
        if (!cls || !cls->isDerivedFrom(classID))
            return false;
    }
    return true;
}

} // namespace

std::uint64_t countInstances(vqArray_tag* value, const COSString& className)
{
    const char* name = className.getText();
    if (!value || !name)
        return 0;
    const COSNameID classID(name);

    struct Frame {
        const vqArray_tag* array;
        std::size_t next;
        std::size_t count;
    };
    // Nested cells and structures are walked without recursion.
    boost::container::small_vector<Frame, 16> stack;
    std::uint64_t total = 0;
    auto take = [&](const vqArray_tag* array) {
        if (!array)
            return;
        switch (array->classID()) {
        case vqCellClass:
            stack.push_back({ array, 0, vqGetNumberOfElements(array) });
            return;
        case vqStructClass:
        case vqObjectClass:
            stack.push_back({ array, 0,
                vqGetNumberOfElements(array) * static_cast<std::size_t>(vqGetNumberOfFields(array)) });
            return;
        default:
            if (teskIsTESK(array) && !isMetaDataArray(array) && !vqIsEmpty(array)
                && isObjectArrayOf(array, name, classID))
                total += vqGetNumberOfElements(array);
        }
    };
    take(value);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.count) {
            stack.pop_back();
            continue;
        }
        const vqArray_tag* array = top.array;
        std::size_t const index = top.next++;
        if (array->classID() == vqCellClass) {
            take(vqGetCell(array, index));
        } else {
            const auto fields = static_cast<std::size_t>(vqGetNumberOfFields(array));
            take(vqGetFieldByNumber(array, index / fields, static_cast<int>(index % fields)));
        }
    }
    return total;
}

std::uint64_t COSClassI::numInstancesUsedByThisClass()
{
    std::uint64_t total = 0;
    for (COSIterator it = getProperties(); it.hasMoreElements();) {
        COSPropInfo* property = cosiToProp(it.nextElement());
        if (!property)
            continue;
        vq::TemporaryScope temporaries;
        COSDataType* type = typeOf(property->getDataType());
        if (!type || !type->isDOVRIKArrayType())
            continue;
        vqArray_tag* counted = nullptr;
        if (!property->isDependent() && property->isInitAllowed()) {
            counted = pointerValue<vqArray_tag*>(property->getFactoryDefault());
            total += countInstances(counted, name_);
        }
        if (!property->isStatic())
            continue;
        auto* generic = dynamic_cast<COSGenericPropI*>(property);
        COSValue value = generic ? generic->getRawValue(nullptr) : property->getValue(nullptr);
        auto* current = pointerValue<vqArray_tag*>(value);
        // A static value still holding its default must not count twice.
        if (current && !sameContents(current, counted))
            total += countInstances(current, name_);
        if (!generic)
            property->releaseValue(nullptr, value);
    }
    for (COSIterator it = getEnumerations(); it.hasMoreElements();) {
        COSEnumInfo* member = cosiToEnum(it.nextElement());
        if (!member)
            continue;
        vq::TemporaryScope temporaries;
        // The values made so far: counting must not make the others.
        auto* generic = dynamic_cast<COSGenericEnumI*>(member);
        vqArray_tag* value = generic ? generic->COSGenericEnumI::getValue() : member->getValue();
        if (!teskIsTESK(value) || isMetaDataArray(value) || vqGetNumberOfElements(value) != 1)
            continue;
        // A value shared with another array gets references of its own here,
        // so an object someone else holds is not taken for the class's.
        const vqArray_tag* own = vqUnshareEx(value);
        COSInterface* element = *asReference(static_cast<const vqOpaqueWord*>(vqGetData(own)));
        auto* object = COSInterfaceI::from(element);
        if (object && object->getExternalCount() + object->getInternalCount() == 1)
            ++total;
    }
    return total;
}

void COSClassI::acquireFactoryDefaults()
{
    for (COSIterator it = getProperties(); it.hasMoreElements();) {
        if (COSPropInfo* property = cosiToProp(it.nextElement()))
            static_cast<void>(property->getFactoryDefault());
    }
}

} // namespace tesk

void omConvertSavedArrayPropertyValues(tesk::COSInterfacePtr& object, vqArray_tag* (*convert)(vqArray_tag*))
{
    using namespace tesk;
    COSClassI* cls = object ? COSClassI::from(object->getClass()) : nullptr;
    if (!cls || !convert)
        return;

    class CopyVisitor : public COSVisitor<COSInterface*> {
    public:
        CopyVisitor(COSInterface* object, vqArray_tag* (*convert)(vqArray_tag*))
            : object_(object)
            , convert_(convert)
        {
        }
        void visit(COSInterface* member) override
        {
            auto* property = dynamic_cast<COSGenericPropI*>(cosiToProp(member));
            if (!property || property->isTransient() || property->isDependent())
                return;
            COSDataType* type = property->getResolvedTypeOrNull();
            if (!type || !type->isDOVRIKArrayType())
                return;
            auto* stored = pointerValue<vqArray_tag*>(property->getRawValue(object_));
            vqArray_tag* converted = convert_(stored);
            if (!converted || converted == stored)
                return;
            vqSetArrayScope(converted, 0);
            property->setRawValue(object_, COSValue(converted));
            // The property keeps a copy of its own.
            vqDestroyArray(converted);
        }

    private:
        COSInterface* object_;
        vqArray_tag* (*convert_)(vqArray_tag*);
    } visitor(object, convert);
    cls->applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&visitor));
}

void omIssueInexactPropertyWarningForZUV(const char* given, const char* property)
{
    vqWarningMsgId(component_DOVRIK::catalog_class::key_InexactPropertyName(
        tesk::msgText(given), tesk::msgText(property)));
}
