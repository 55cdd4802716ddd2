// The instance plan of a class: working it out, and keeping it current as classes change.
#include "classes/COSClassI.h"

#include <algorithm>
#include <typeinfo>

#include <tesk/COSDataType.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSPropInfo.h>

#include "foundation/COSGenericClassI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

const COSNameID& deleteName()
{
    static const COSNameID name("delete");
    return name;
}

/// A property of exactly the generic kind, whose stores and releases the plan may stand in for.
bool isPlainProperty(const COSGenericPropI* property)
{
    return typeid(*property) == typeid(COSGenericPropI);
}

/// The property's type when it resolves; null when it does not, or raises.
COSDataType* resolvedTypeOf(COSGenericPropI* property)
{
    try {
        return property->getResolvedTypeOrNull();
    } catch (const std::exception&) {
        return nullptr;
    }
}

/// Counts an instance in the class and, along every path, in each superclass, as the count
/// walk does.
void addCountedClasses(COSClassI* cls, const std::vector<COSNameID>& (*superclassesOf)(COSClassI*),
    std::vector<COSClassI*>& counted, bool& missesClass)
{
    counted.push_back(cls);
    for (const COSNameID& name : superclassesOf(cls)) {
        if (COSClassI* superclass = COSClassI::igetClass(name, false))
            addCountedClasses(superclass, superclassesOf, counted, missesClass);
        else
            missesClass = true;
    }
}

} // namespace

COSGenericClassI* COSClassI::plainDefinition(COSClassInfo* info)
{
    return info && typeid(*info) == typeid(COSGenericClassI) ? static_cast<COSGenericClassI*>(info) : nullptr;
}

boost::intrusive_ptr<const InstancePlan> COSClassI::rebuildInstancePlan()
{
    // A change made while the plan is worked out leaves it stale, so it is worked out again.
    std::uint64_t const tables = tablesStamp_;
    std::uint64_t const own = planStamp_;
    std::uint64_t const arrivals = arrivalsStamp_;
    boost::intrusive_ptr<InstancePlan> plan = translateOutOfMemory([] { return new InstancePlan(); });
    buildInstancePlan(*plan);
    plan->tablesStamp = initialized_ ? tables : 0;
    plan->classStamp = own;
    plan->arrivalsStamp = arrivals;
    plan_ = plan;
    return plan_;
}

void COSClassI::invalidateInstancePlans() noexcept
{
    ++planStamp_;
    for (COSClassI* subclass : subclasses_)
        subclass->invalidateInstancePlans();
}

// The plan reads the method tables as they stand: working it out must not build a class.

COSMethodInfo* COSClassI::findDefaultConstructor()
{
    const COSMethodListI* constructors
        = &methodTable_.get(COSDictionary::getNameID(getName())).ownDefinitions;
    COSMethodInfo* lastVariable = nullptr;
    COSMethodInfo* first = nullptr;
    bool atFirst = true;
    for (COSIterator it = constructors->getMethods(); it.hasMoreElements();) {
        COSMethodInfo* method = cosiToMethod(it.nextElement());
        if (atFirst) {
            first = method;
            atFirst = false;
        }
        COSMethodSignature* signature = method ? method->getMethodSignature() : nullptr;
        if (!signature)
            continue;
        // No inputs is enough, whatever the variable flag says.
        if (signature->getNumberOfInputs() == 0)
            return method;
        if (signature->isVariableInputs())
            lastVariable = method;
    }
    return lastVariable ? lastVariable : first;
}

COSMethodInfo* COSClassI::findDestructor()
{
    const COSMethodListI& deletes = methodTable_.get(deleteName()).ownDefinitions;
    for (COSIterator it = deletes.getMethods(); it.hasMoreElements();) {
        COSMethodInfo* method = cosiToMethod(it.nextElement());
        COSMethodSignature* signature = method ? method->getMethodSignature() : nullptr;
        if (signature && signature->getNumberOfInputs() == 1 && signature->getNumberOfOutputs() == 0)
            return method;
    }
    return nullptr;
}

void COSClassI::buildInstancePlan(InstancePlan& plan)
{
    plan.defaultConstructor = findDefaultConstructor();
    translateOutOfMemory([&] {
        plan.components.reserve(componentClasses_.size());
        for (std::size_t i = 0; i < componentClasses_.size(); ++i) {
            InstancePlan::Component component;
            component.cls = i == 0 ? this : igetClass(componentClasses_[i], false);
            COSInterfacePtr metaObject = igetClassInterface(componentClasses_[i], false);
            plan.missesClass = plan.missesClass || !component.cls || !metaObject;
            component.metaObject = metaObject;
            component.listened = COSInterfaceI::from(metaObject);
            if (component.cls)
                component.destructor = component.cls->findDestructor();
            plan.anyDestructor = plan.anyDestructor || component.destructor;
            plan.heardOnlyThroughTables = plan.heardOnlyThroughTables && (!metaObject || component.listened);
            plan.components.push_back(component);
        }
        addCountedClasses(
            this, [](COSClassI* cls) -> const std::vector<COSNameID>& { return cls->directSuperclasses_; },
            plan.counted, plan.missesClass);
    });
    planDataBlocks(plan);
    planDefaults(plan);
    plan.plainBlocks = plainDefinition(info_)
        && std::all_of(plan.blocks.begin(), plan.blocks.end(), [](const InstancePlan::DataBlock& block) {
               return !block.cls || (block.plain && block.releases.empty());
           });
    plan.quietEnd = plan.plainBlocks && !plan.anyDestructor && plan.heardOnlyThroughTables;
}

void COSClassI::planDataBlocks(InstancePlan& plan)
{
    const COSNameID propertyClassID = getSchemaPropertyClassID();
    translateOutOfMemory([&] {
        plan.blocks.resize(dataClasses_.size());
        for (std::size_t i = 0; i < dataClasses_.size(); ++i) {
            InstancePlan::DataBlock& block = plan.blocks[i];
            block.name = dataClasses_[i];
            block.cls = i == 0 ? this : igetClass(block.name, false);
            plan.missesClass = plan.missesClass || !block.cls;
            block.plain = block.cls ? plainDefinition(block.cls->info_) : nullptr;
            if (!block.plain)
                continue;
            block.bytes = static_cast<std::size_t>(block.plain->getInstanceDataSize());
            block.inlineOffset = plan.inlineBytes;
            constexpr std::size_t align = alignof(std::max_align_t);
            plan.inlineBytes += (block.bytes + align - 1) / align * align;
            COSInterface* list = block.cls->getPropertyList();
            for (COSInterface* member = list ? list->getFirstDown() : nullptr; member;
                 member = member->getRight()) {
                auto* property = dynamic_cast<COSGenericPropI*>(
                    static_cast<COSPropInfo*>(member->getData(propertyClassID)));
                if (!property || property->isDependent())
                    continue;
                const bool ownSlot = isPlainProperty(property) && property->getDefiningClass() == block.name
                    && !property->isStatic()
                    && static_cast<std::size_t>(property->getOffset()) + sizeof(std::uint64_t) <= block.bytes;
                // Only a value held by pointer has anything to release.
                if (ownSlot) {
                    COSDataType* type = resolvedTypeOf(property);
                    if (type && type->getStorageType() != kPointerStorage)
                        continue;
                }
                block.releases.push_back({ property, ownSlot });
            }
        }
    });
}

void COSClassI::planDefaults(InstancePlan& plan)
{
    // The lists are sorted when the first instance is initialised.
    plan.initFromImage = copyInitSetupDone_ && initByListAllowed_;
    if (!plan.initFromImage)
        return;
    translateOutOfMemory([&] {
        for (COSGenericPropI* property : initList_) {
            InstancePlan::DataBlock* home = nullptr;
            for (InstancePlan::DataBlock& block : plan.blocks) {
                if (block.plain && block.name == property->getDefiningClass()) {
                    home = &block;
                    break;
                }
            }
            auto const offset = static_cast<std::size_t>(property->getOffset());
            COSDataType* type = home && isPlainProperty(property) ? resolvedTypeOf(property) : nullptr;
            if (!type || offset + sizeof(std::uint64_t) > home->bytes) {
                plan.lateDefaults.push_back(property);
                continue;
            }
            home->image.resize(home->bytes);
            if (!COSGenericPropI::storeUnheld(
                    type, home->image.data() + offset, property->getFactoryDefault())) {
                plan.lateDefaults.push_back(property);
                continue;
            }
            // Neighbouring slots make one run.
            if (!home->runs.empty() && home->runs.back().offset + home->runs.back().length == offset)
                home->runs.back().length += sizeof(std::uint64_t);
            else
                home->runs.push_back({ offset, sizeof(std::uint64_t) });
        }
    });
    plan.anyDefaults = !plan.lateDefaults.empty()
        || std::any_of(plan.blocks.begin(), plan.blocks.end(),
            [](const InstancePlan::DataBlock& block) { return !block.runs.empty(); });
}

} // namespace tesk
