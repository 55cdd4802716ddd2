// Superclasses of a class: adding them with their checks, the component and
// data classes they bring, allowed subclasses, the late heterogeneous mixin,
// and the built-in base among the component classes.

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSModule.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

/// The module of a superclass that this class must hold, or null when the
/// superclass has none or shares this class's own.
COSModule* foreignModule(COSClassInfo* own, COSClassInfo* other)
{
    COSModule* module = other ? other->getModule() : nullptr;
    if (!module || (own && own->getModule() == module))
        return nullptr;
    return module;
}

} // namespace

void COSClassI::addSuperclass(const COSNameID& name, bool sharesData, int offset, bool membersIncluded)
{
    const ClassChange change(*this);
    if (name == classID_)
        throwError<RecursiveDefinitionMsgException>(name.getText());
    COSClassI* superclass = igetClass(name, true);
    if (!superclass)
        throwError<InvalidSuperclassMsgException>(name.getText());
    superclass->checkClass(true);
    // Still unbuilt after its build: that build is under way further up, so
    // the superclass depends on this class.
    if (!superclass->isInitialized())
        throwError<RecursiveSuperclassMsgException>(classID_.getText(), classID_.getText());
    if (superclass->isSealed())
        throwError<SealedClassMsgException>(name.getText());
    if (superclass->isEnumeration()) {
        COSNameID superID = superclass->getClassID();
        vqErrMsgId(component_DOVRIK::catalog_class::key_SubclassOfEnum(
            classID_.getText(), superID.getText(), superID.getText()));
    }
    if (superclass->hasAllowedSubclasses_ && superclass->allowedSubclasses_.count(classID_) == 0)
        vqErrMsgId(
            component_DOVRIK::catalog_class::key_SubclassNotAllowed(classID_.getText(), name.getText()));

    int blockIndex = addSuperclassDataInfo(name, sharesData, 0, offset, true, membersIncluded);

    translateOutOfMemory([&] { superclass->subclasses_.insert(this); });
    ++superclass->subclassCount_;

    if (COSModule* module = foreignModule(info_, superclass->info_))
        module->incrUseCount();
    if (!superclass->usesRootRecords())
        superclassRefusesRootRecords_ = true;

    addRecursiveSuperclasses(superclass, blockIndex);

    if (superclass->usesCustomMetaData_) {
        if (!usesCustomMetaData_) {
            usesCustomMetaData_ = true;
            customMetaClassName_ = superclass->customMetaClassName_;
            initCustomMetaData();
        } else if (customMetaClassName_ != superclass->customMetaClassName_) {
            vqErrMsgId(component_DOVRIK::catalog_class::key_MultipleCustomMetaClasses(
                customMetaClassName_.getText(), superclass->customMetaClassName_.getText()));
        }
    }
    COSClassInfo* supplier = superclass->childrenListSupplier_;
    if (supplier && supplier->usesCustomChildrenList() && !info_->usesCustomChildrenList())
        childrenListSupplier_ = supplier;
    if (superclass->arrayNature_ != 0 && arrayNature_ != 2)
        arrayNature_ = superclass->arrayNature_;
}

void COSClassI::addRecursiveSuperclasses(COSClassI* superclass, int blockIndex)
{
    // The superclass is built, so its lists no longer change while we walk them.
    const std::vector<COSNameID>& names = superclass->directSuperclasses_;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const COSNameID& name = names[i];
        if (name == superclass->classID_)
            continue;
        int offset = superclass->superclassData_[superclass->classID_].offset;
        int index = addSuperclassDataInfo(name, superclass->directSharesData_[i], blockIndex, offset, false,
            superclass->directMembersIncluded_[i]);
        COSClassI* next = igetClass(name, true);
        if (!next)
            continue;
        next->checkClass(true);
        addRecursiveSuperclasses(next, index);
    }
}

void COSClassI::releaseSuperclassModule(COSClassI* superclass)
{
    if (COSModule* module = foreignModule(info_, superclass->info_))
        module->decrUseCount();
}

void COSClassI::addAllowedSubclass(const COSNameID& name)
{
    // A name that cannot be found is dropped, but the restriction stands: a
    // list whose names all fail admits no subclass.
    hasAllowedSubclasses_ = true;
    if (!igetClass(name, true))
        return;
    translateOutOfMemory([&] { allowedSubclasses_.insert(name); });
}

void COSClassI::setAllowedSubclasses(std::set<COSNameID> names) noexcept
{
    allowedSubclasses_.swap(names);
    hasAllowedSubclasses_ = true;
}

void COSClassI::validateAllowedSubclasses()
{
    if (info_->isSealed())
        vqErrMsgId(component_DOVRIK::catalog_class::key_SealedAndAllowedSubclasses(classID_.getText()));
    for (const COSNameID& name : allowedSubclasses_) {
        if (name == classID_)
            vqErrMsgId(
                component_DOVRIK::catalog_class::key_DefiningClassNotAllowedSubclass(classID_.getText()));
        if (isDerivedFrom(name))
            vqErrMsgId(component_DOVRIK::catalog_class::key_SuperclassNotAllowedSubclass(
                name.getText(), classID_.getText(), classID_.getText()));
    }
}

void COSClassI::addHeterogeneousSuperclassPostInit()
{
    // A class nothing has built yet is built first: its own members come first among its
    // components, and a mixin entered before that would take their place.
    checkClass(true);
    addSuperclass(heterogeneousMixinID(), true, 0, true);
    updateClass();
    recursiveUpdateMetaDataSubclasses(this);
}

void COSClassI::recursiveUpdateMetaDataSubclasses(COSClassI* cls)
{
    for (COSClassI* subclass : cls->subclasses_) {
        subclass->addSuperclassDataInfo(heterogeneousMixinID(), true, 0, 0, false, true);
        subclass->updateClass();
        recursiveUpdateMetaDataSubclasses(subclass);
    }
}

int COSClassI::getBaseBuiltinClassVqID()
{
    for (Enumeration<COSNameID> names = getComponentClasses(); names.hasMoreElements();) {
        COSClassI* component = igetClass(names.nextElement(), false);
        if (!component || !component->isBuiltinClass())
            continue;
        Mobject_system* objectSystem = mdGetObjectSystem();
        return objectSystem ? objectSystem->setTypeIdx(component->getName()) : 0;
    }
    return 0;
}

} // namespace tesk
