// The one-time build of a class: init and its steps, the member lists, the
// superclass data table, the layout choice and the bootstrap's two phases.
#include "classes/COSClassI.h"
#include "classes/DisplayHooks.h"

#include <tesk/COSClassInfo.h>
#include <tesk/COSCustomMetaClass.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/COSInterfaceLayouts.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

void COSClassI::init()
{
    if (initStarted_) {
        // A call made while the build runs (a superclass that comes back to
        // this class) or after a failed build returns here too.
        if (initialized_ && !staticPropertiesInitialized_)
            initStaticProperties();
        return;
    }
    locked_ = true;
    initStarted_ = true;
    const ResolutionChange change;
    {
        ScopeExit unlock([this] {
            locked_ = false;
            invalidateInstancePlans();
        });
        initCustomMetaData();
        initChildren();
        arrayNature_ = info_->getArrayNature();
        info_->initializeClass(this, &client_);
        if (hasAllowedSubclasses_)
            validateAllowedSubclasses();
        addStandardStaticMethods();
        addStandardInheritedMethods();
        addMethodsToScalarClass();
        addHandleSuperclass();
        takeDefinitionFlags();
        buildMemberTables();
        chooseLayoutFactory();
        dispatcherInfo_.registerWithDispatcher(DispatcherClassInfo::getCurrentOs());
        if (info_->isEnumeration())
            fillOutEnumLookupTable();
        validateHeterogeneousClass();
        initialized_ = true;
    }
    initStaticProperties();
}

void COSClassI::addHandleSuperclass()
{
    // A handle class reaches "handle" through its definition or a superclass,
    // or gets it here; "handle" derives from itself and so gets nothing.
    static const COSNameID handle("handle");
    if (info_->isHandleClass() && !isDerivedFrom(handle))
        addSuperclass(handle, true, 0, true);
}

void COSClassI::takeDefinitionFlags()
{
    propertiesCaseInsensitive_ = info_->arePropertiesCaseInsensitive();
    propertyTruncationAllowed_ = info_->isPropertyTruncationAllowed();
    setfSaveChildren();
    if (usesCustomMetaData_ && customMetaClassInfo_)
        customMetaClassInfo_->validateClass(this);
}

void COSClassI::initBootstrapPart1()
{
    ScopeExit changed([this] { invalidateInstancePlans(); });
    initStarted_ = true;
    initialized_ = true;
    initChildren();
    chooseLayoutFactory();
}

void COSClassI::initBootstrapPart2()
{
    const ClassChange change(*this);
    info_->initializeClass(this, &client_);
    // Before the standard methods: a name that handle defines needs no default.
    addHandleSuperclass();
    addStandardStaticMethods();
    addStandardInheritedMethods();
    takeDefinitionFlags();
    buildMemberTables();
    dispatcherInfo_.registerWithDispatcher(DispatcherClassInfo::getCurrentOs());
    validateHeterogeneousClass();
    initStarted_ = true;
    initialized_ = true;
}

void COSClassI::updateClass()
{
    const ResolutionChange change;
    checkClass(true);
    // A check that fails takes the class away: its plans are made stale only once it stands.
    ScopeExit changed([this] { invalidateInstancePlans(); });
    propertyTable_.clear();
    clearMemberAttributes();
    propertyNames_.clear();
    methodTable_.clear();
    eventTable_.clear();
    clearEnumTables();
    copyList_.clear();
    initList_.clear();
    objectHoldingProperties_.clear();
    copyInitSetupDone_ = false;
    copyByListAllowed_ = false;
    initByListAllowed_ = false;
    if (usesCustomMetaData_ && customMetaClassInfo_)
        customMetaClassInfo_->validateClass(this);
    buildMemberTables();
    if (info_->isEnumeration())
        fillOutEnumLookupTable();
    ++generation_;
    validateHeterogeneousClass();
}

void COSClassI::buildMemberTables()
{
    fillOutPropTable();
    fillOutMethodTable();
    toEachMemberRecursive(&COSClassI::eventList_, &COSClassI::addEventToTable, nullptr);
    fillOutEnumTable();
    checkForNameConflicts();
}

void COSClassI::initChildren()
{
    addSuperclassDataInfo(classID_, true, 0, 0, false, true);

    auto* metaClass = COSClassI::from(metaObject_->getClass());
    const COSClient* client = metaClass ? metaClass->getClient() : getClient();

    struct ListKind {
        COSInterface* COSClassI::*field;
        COSNameID (*classID)();
    };
    static constexpr ListKind kLists[] = {
        { &COSClassI::propertyList_, &getSchemaPropertyListClassID },
        { &COSClassI::methodList_, &getSchemaMethodListClassID },
        { &COSClassI::eventList_, &getSchemaEventListClassID },
        { &COSClassI::enumerationList_, &getSchemaEnumerationListClassID },
    };
    for (const ListKind& kind : kLists) {
        COSNameID listClassID = kind.classID();
        COSClassI* listClass = igetClass(listClassID, false);
        // Without the meta package there is no class to make a list of.
        if (!listClass)
            throwError<InvalidClassMsgException>(listClassID.getText());
        auto* instance = new COSInterfaceSingleData<COSInterfaceIT>(listClass);
        COSInterfacePtr list(instance);
        instance->setAllocated(true);
        instance->activate();
        listClass->incrInstanceCount();
        metaObject_->addChild(client, list);
        this->*kind.field = list;
    }
}

void COSClassI::initCustomMetaData()
{
    if (!usesCustomMetaData_)
        return;
    if (auto* use = dynamic_cast<COSUseCustomMetaData*>(info_))
        customMetaClassName_ = use->getMetaClassClassID();

    COSClassI* metaClass = igetClass(customMetaClassName_, true);
    if (!metaClass)
        vqErrMsgId(
            component_DOVRIK::catalog_class::key_UndefinedCustomMetaClass(customMetaClassName_.getText()));
    if (!metaClass->isDerivedFrom(getSchemaClassClassID()))
        vqErrMsgId(component_DOVRIK::catalog_class::key_InvalidCustomMetaClass(
            customMetaClassName_.getText(), "meta.class"));
    metaClass->checkClass(true);

    customMetaClassInfo_ = dynamic_cast<COSCustomMetaClass*>(metaClass->getInfo());
    if (!customMetaClassInfo_) {
        usesCustomMetaData_ = false;
        return;
    }
    customMetaClass_ = metaClass;
    ++metaClass->customMetaUsers_;

    auto* meta = dynamic_cast<COSInterfaceDynamicData*>(metaObject_);
    if (!meta)
        return;
    meta->changeClass(metaClass, metaClass->getNumberOfDataClasses());
    metaClass->allocateInstance(COSInterfacePtr(metaObject_));
    metaObject_->setData(getSchemaClassClassID(), this);
}

namespace {

/// Makes room for one more element in each vector, so that the appends that
/// follow cannot fail half way and leave parallel vectors of unequal length.
template <typename... Vectors>
void reserveOneMore(Vectors&... vectors)
{
    translateOutOfMemory([&] { (vectors.reserve(vectors.size() + 1), ...); });
}

} // namespace

int COSClassI::addSuperclassDataInfo(
    const COSNameID& name, bool sharesData, int blockIndex, int offset, bool direct, bool membersIncluded)
{
    invalidateInstancePlans();
    DataSpec& entry = superclassData_[name];
    if (!entry.isComponent()) {
        reserveOneMore(dataClasses_, componentClasses_, componentSharesData_, componentMembersIncluded_);
        if (!sharesData) {
            blockIndex = static_cast<int>(dataClasses_.size());
            dataClasses_.push_back(name);
        }
        entry = DataSpec { blockIndex, offset, -1 };
        componentClasses_.push_back(name);
        componentSharesData_.push_back(sharesData);
        componentMembersIncluded_.push_back(membersIncluded);
    }
    if (direct && entry.directPosition == -1) {
        reserveOneMore(directSuperclasses_, directSharesData_, directMembersIncluded_);
        entry.directPosition = static_cast<std::int32_t>(directSuperclasses_.size());
        directSuperclasses_.push_back(name);
        directSharesData_.push_back(sharesData);
        directMembersIncluded_.push_back(membersIncluded);
    }
    return blockIndex;
}

void COSClassI::toEachMemberRecursive(COSInterface* COSClassI::*list, MemberVisit visit, void* data)
{
    for (std::size_t i = 0; i < componentClasses_.size(); ++i) {
        if (!componentMembersIncluded_[i])
            continue;
        COSClassI* component = i == 0 ? this : igetClass(componentClasses_[i], false);
        if (!component || !(component->*list))
            continue;
        for (COSInterfacePtr member = (component->*list)->getFirstDown(); member; member = member->getRight())
            (this->*visit)(member, data, component == this);
    }
}

void COSClassI::setfSaveChildren()
{
    childrenSaved_ = info_->areChildrenSaved();
    if (!childrenSaved_)
        return;
    for (const COSNameID& name : directSuperclasses_) {
        COSClassI* superclass = igetClass(name, false);
        if (superclass && !superclass->areChildrenSaved()) {
            childrenSaved_ = false;
            return;
        }
    }
}

void COSClassI::addEventToTable(COSInterface* member, void*, bool)
{
    COSEventInfo* event = cosiToEvent(member);
    if (!event)
        return;
    COSNameID name(event->getName());
    COSInterface*& entry = eventTable_[name];
    if (!entry) {
        entry = member;
        return;
    }
    throwError<DuplicateEventMsgException>(name.getText(), classID_.getText());
}

void COSClassI::chooseLayoutFactory()
{
    // By connectivity, then {handle form, value form}; the multi-block leaf
    // form is the full tree form.
    static constexpr LayoutFactory kSingleData[][2] = {
        { &COSClassI::getInterfaceSingleData, &COSClassI::getInterfaceSingleDataV },
        { &COSClassI::getInterfaceSingleDataIL, &COSClassI::getInterfaceSingleDataILV },
        { &COSClassI::getInterfaceSingleDataITL, &COSClassI::getInterfaceSingleDataITLV },
        { &COSClassI::getInterfaceSingleDataIT, &COSClassI::getInterfaceSingleDataITV },
        { &COSClassI::getInterfaceSingleDataIC, &COSClassI::getInterfaceSingleDataICV },
    };
    static constexpr LayoutFactory kMultiData[][2] = {
        { &COSClassI::getInterfaceMultiData, &COSClassI::getInterfaceMultiDataV },
        { &COSClassI::getInterfaceMultiDataIL, &COSClassI::getInterfaceMultiDataILV },
        { &COSClassI::getInterfaceMultiDataIT, &COSClassI::getInterfaceMultiDataITV },
        { &COSClassI::getInterfaceMultiDataIT, &COSClassI::getInterfaceMultiDataITV },
        { &COSClassI::getInterfaceMultiDataIC, &COSClassI::getInterfaceMultiDataICV },
    };
    COSConnectivity connectivity = info_->getConnectivity();
    if (connectivity < kNoConnectivity || connectivity > kCustomConnectivity)
        return;
    int form = info_->isHandleClass() ? 0 : 1;
    layoutFactory_
        = dataClasses_.size() == 1 ? kSingleData[connectivity][form] : kMultiData[connectivity][form];
}

void COSClassI::initStaticProperties()
{
    staticPropertiesInitialized_ = true;
    initStaticPropertyValues(*this, metaObject_);
}

} // namespace tesk
