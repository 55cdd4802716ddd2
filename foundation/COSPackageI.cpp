#include "foundation/COSPackageI.h"

#include <cstring>
#include <new>
#include <string>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClient.h>
#include <tesk/COSDataType.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "foundation/Assert.h"
#include "foundation/COSContextI.h"
#include "foundation/MPackageInfo.h"
#include "foundation/OutOfMemory.h"
#include "foundation/PackageTables.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "objects/COSInterfaceI.h"
#include "types/COSTypeRepositoryI.h"

namespace tesk {

namespace {

constexpr std::uint32_t kSubPackageBucketCount = 51;
constexpr std::uint32_t kClassBucketCount = 51;
constexpr std::uint32_t kTypeBucketCount = 5003;
constexpr std::uint32_t kFunctionBucketCount = 101;

/// prefix "." name, the dot only between two non-empty parts; a null text
/// counts as empty.
COSNameID joinNames(const char* prefix, const char* name)
{
    return translateOutOfMemory([&] {
        std::string full(prefix ? prefix : "");
        if (!full.empty() && name && *name)
            full += '.';
        if (name)
            full += name;
        return COSNameID(full.c_str());
    });
}

/// The own client of a meta-class, the caller that the private connect
/// access of the list and package classes lets through. The system client
/// stands in when the class is gone, so that taking things apart still works.
const COSClient* clientOf(const COSNameID& classID)
{
    if (COSClassI* cls = COSClassI::igetClass(classID, false))
        return cls->getClient();
    return COSGetSystemClient();
}

COSClassI* requireClass(const COSNameID& classID)
{
    COSClassI* cls = COSClassI::igetClass(classID, false);
    if (!cls)
        throwError<InvalidClassMsgException>(classID.getText());
    return cls;
}

/// Removes child from under parent when it hangs there; anything else is
/// left alone, so that taking a package apart twice is harmless.
void unlinkChild(COSInterface* parent, COSInterface* child, const COSNameID& listClassID)
{
    if (!parent || !child)
        return;
    COSInterfacePtr up = child->getUp();
    if (up != parent)
        return;
    parent->removeChild(clientOf(listClassID), COSInterfacePtr(child));
}

/// The text after the last "." (all of it without one): what a definition
/// is asked to load.
const char* lastSegment(const COSNameID& name)
{
    const char* text = name.getText();
    if (!text)
        return nullptr;
    const char* dot = std::strrchr(text, '.');
    return dot ? dot + 1 : text;
}

/// A new meta object of a meta-class, allocated but not constructed, with
/// data as its data for that class.
COSInterfacePtr newMemberObject(const COSNameID& classID, void* data)
{
    COSClassI* cls = requireClass(classID);
    COSInterfacePtr object = cls->getInstanceInterface();
    if (!object)
        throwError<InvalidClassMsgException>(classID.getText());
    cls->allocateInstance(object);
    object->setData(classID, data);
    COSInterfaceI::markAllocated(object);
    return object;
}

/// A definition given to a package that could not be made goes with it;
/// one that is not destructible belongs to someone else.
void dropDefinition(COSPackageInfo* info)
{
    if (info && info->isDestructible())
        delete info;
}

/// Hangs a new member object under list and runs store, which enters it in
/// a table. When either fails the object leaves the list again and lets go
/// of its data, so that it does not take the caller's description with it.
template <class Store>
void enterMemberObject(COSInterface* list, const COSInterfacePtr& object, const COSNameID& listClassID,
    const COSNameID& dataClassID, Store&& store)
{
    try {
        list->addChild(clientOf(listClassID), object);
        try {
            store();
        } catch (...) {
            unlinkChild(list, object, listClassID);
            throw;
        }
    } catch (...) {
        object->setData(dataClassID, nullptr);
        throw;
    }
}

/// Asks each definition in turn to load a member until lookUp finds it.
/// Indexed: a definition may add further definitions while it loads.
template <class Attempt, class LookUp>
COSInterfacePtr loadFromDefinitions(
    const std::vector<COSPackageInfo*>& infos, Attempt&& attempt, LookUp&& lookUp)
{
    COSInterfacePtr result;
    for (std::size_t i = 0; !result && i < infos.size(); ++i) {
        if (!infos[i])
            continue;
        attempt(*infos[i]);
        result = lookUp();
    }
    return result;
}

} // namespace

// The package owns its first definition, also when it cannot be made.
COSPackageI::COSPackageI(COSInterface* metaObject, COSPackageInfo* info, COSPackageI* parent)
try : simpleName_(info ? info->getName() : nullptr), parentPackage_(parent),
    subPackageTable_(kSubPackageBucketCount, nullptr), classTable_(kClassBucketCount, nullptr),
    typeTable_(kTypeBucketCount, nullptr), functionTable_(kFunctionBucketCount, MethodData::staleRecord()) {
    translateOutOfMemory([&] { infos_.push_back(info); });
    // The name comes before the meta object is touched, so that a failure
    // never leaves the meta object pointing at a package that is gone.
    packageID_
        = parent ? joinNames(parent->packageID_.getText(), simpleName_.getText()) : COSNameID(simpleName_);
    if (metaObject) {
        metaObject_ = metaObject;
        metaObject->setData(getSchemaPackageClassID(), this);
        COSInterfaceI::markAllocated(metaObject);
        metaObject->activate();
    }
} catch (...) {
    dropDefinition(info);
}

COSPackageI::~COSPackageI()
{
    // Leaving the tree may release objects whose destruction raises; a
    // destructor lets nothing out.
    try {
        iremovePackage(this);
    } catch (...) {
    }
    try {
        releaseSubPackages();
    } catch (...) {
    }
    for (COSPackageInfo* info : infos_)
        dropDefinition(info);
}

const char* COSPackageI::getDescription() const
{
    return infos_.empty() || !infos_.front() ? nullptr : infos_.front()->getDescription();
}

const char* COSPackageI::getDetailedDescription() const
{
    return infos_.empty() || !infos_.front() ? nullptr : infos_.front()->getDetailedDescription();
}

void COSPackageI::releaseSubPackages()
{
    // The sub-packages would otherwise stay in the registry pointing at a
    // parent that is gone. Each one left alive elsewhere carries on as a
    // package of its own, outside the tree.
    std::vector<COSInterfacePtr> children;
    children.reserve(subPackageTable_.getCount());
    subPackageTable_.forEach([&](const COSNameID&, COSInterface* meta) { children.emplace_back(meta); });
    TESK_ASSERT(
        children.size() == subPackageTable_.getCount(), "the table's count is the number of its entries");
    subPackageTable_.clear();
    for (const COSInterfacePtr& meta : children) {
        COSPackageI* child = cosiToPackage(meta);
        if (!child || child->parentPackage_ != this)
            continue;
        child->parentPackage_ = nullptr;
        removeEntryHolding(getTopLevelPackageTable(), child->packageID_, meta);
    }
}

void COSPackageI::init() const
{
    if (initialized_)
        return;
    initialized_ = true;
    if (metaObject_) {
        const COSClient* packageClient = clientOf(getSchemaPackageClassID());
        auto makeList = [&](const COSNameID& listClassID) -> COSInterface* {
            COSInterfacePtr list = requireClass(listClassID)->createInstance();
            if (!list)
                throwError<InvalidClassMsgException>(listClassID.getText());
            // The child link is what keeps the list alive.
            metaObject_->addChild(packageClient, list);
            return list;
        };
        packageList_ = makeList(getSchemaPackageListClassID());
        classList_ = makeList(getSchemaClassListClassID());
        functionList_ = makeList(getSchemaFunctionListClassID());
        typeList_ = makeList(getSchemaTypeListClassID());
    }
    // A definition added meanwhile has been initialised by addInfo already.
    auto* self = const_cast<COSPackageI*>(this);
    for (std::size_t i = 0, n = infos_.size(); i < n; ++i) {
        if (infos_[i])
            infos_[i]->initializePackage(self);
    }
}

COSIterator COSPackageI::getFunctions()
{
    init();
    return COSIterator::childrenOf(liveList(functionList_));
}

COSIterator COSPackageI::getClasses()
{
    init();
    return COSIterator::childrenOf(liveList(classList_));
}

COSIterator COSPackageI::getPackages()
{
    init();
    return COSIterator::childrenOf(liveList(packageList_));
}

COSInterface* COSPackageI::liveList(COSInterface* list) const
{
    // A package without a meta object keeps lists made for it elsewhere.
    if (!metaObject_ || !list)
        return list;
    // Compared by address only: a list the meta object has lost may be freed.
    for (COSInterfacePtr child = metaObject_->getFirstDown(); child; child = child->getRight()) {
        if (child == list)
            return list;
    }
    return nullptr;
}

void COSPackageI::addInfo(COSPackageInfo* info)
{
    // A definition may bring a method selector that the calls of the package's classes ask.
    const COSClassI::ResolutionChange change;
    {
        OnFailure drop([info] { dropDefinition(info); });
        translateOutOfMemory([&] { infos_.push_back(info); });
    }
    if (info)
        info->initializePackage(this);
}

COSNameID COSPackageI::relativeFullName(const COSNameID& name) const
{
    const char* text = name.getText();
    if (text && *text && !std::strchr(text, '.'))
        return joinNames(packageID_.getText(), text);
    return name;
}

// Plain reads throughout: a lookup of an unknown name leaves nothing behind.
// Loading re-enters this package, so the table is read again after each step.
COSInterfacePtr COSPackageI::igetRelativePackage(COSNameID name, bool load) const
{
    init();
    const COSNameID fullName = relativeFullName(name);
    auto lookUp = [&] { return COSInterfacePtr(subPackageTable_.get(fullName)); };
    COSInterfacePtr result = lookUp();
    if (fullName.isEmpty() || !load)
        return result;
    COSPackageI* found = cosiToPackage(result);
    if (!(found && found->dispatcherLoaded_) && Mdispatcher::pDMain) {
        mdLoadModuleForPackageOrClass(fullName.getText());
        result = lookUp();
        if (COSPackageI* loaded = cosiToPackage(result))
            loaded->dispatcherLoaded_ = true;
    }
    if (!result) {
        auto attempt = [&](COSPackageInfo& info) { info.attemptToLoadSubPackage(lastSegment(fullName)); };
        result = loadFromDefinitions(infos_, attempt, lookUp);
    }
    return result;
}

COSInterfacePtr COSPackageI::igetRelativeClass(COSNameID name, bool load) const
{
    init();
    const COSNameID fullName = relativeFullName(name);
    auto lookUp = [&] { return COSInterfacePtr(classTable_.get(fullName)); };
    COSInterfacePtr result = lookUp();
    if (fullName.isEmpty() || result || !load)
        return result;
    result = loadFromDefinitions(
        infos_, [&](COSPackageInfo& info) { info.attemptToLoadClass(lastSegment(fullName)); }, lookUp);
    if (!result && Mdispatcher::pDMain) {
        mdLoadModuleForPackageOrClass(fullName.getText());
        result = lookUp();
    }
    return result;
}

COSInterfacePtr COSPackageI::getRelativeType(COSNameID name) const
{
    init();
    // The table is keyed by package-qualified names, so the name is used as given.
    auto lookUp = [&] { return COSInterfacePtr(typeTable_.get(name)); };
    COSInterfacePtr result = lookUp();
    if (!result) {
        result = loadFromDefinitions(
            infos_, [&](COSPackageInfo& info) { info.attemptToLoadType(name.getText()); }, lookUp);
    }
    return result;
}

// Functions.

MethodData& COSPackageI::functionRecord(const COSNameID& name) const
{
    // A miss answers from the table's stale default record, which is never
    // added to, rather than entering one: looking a name up adds nothing.
    if (auto* entry = functionTable_.find(name))
        return entry->value;
    return const_cast<MethodData&>(functionTable_.getDefaultValue());
}

COSMethodList* COSPackageI::getFunction(COSNameID name, const MethodsAttributes** attributes) const
{
    init();
    MethodData* record = &functionRecord(name);
    if (attributes)
        *attributes = &record->attributes;
    if (record->ownDefinitions.size() > 0)
        return &record->ownDefinitions;
    if (!getMPackageInfo())
        loadMPackageInfos(packageID_);
    // Only the definitions present now are asked.
    for (std::size_t i = 0, n = infos_.size(); i < n; ++i) {
        if (!infos_[i])
            continue;
        infos_[i]->attemptToLoadFunction(name.getText());
        record = &functionRecord(name);
        if (attributes)
            *attributes = &record->attributes;
        if (record->ownDefinitions.size() > 0)
            break;
    }
    return &record->ownDefinitions;
}

void COSPackageI::addFunction(COSMethodInfo* function)
{
    init();
    if (!function)
        return;
    // Only the list's child link keeps a function object alive.
    COSInterface* const list = liveList(functionList_);
    if (!list)
        throwError<InvalidClassMsgException>(getSchemaFunctionListClassID().getText());
    const COSNameID key(function->getName());
    const COSInterfacePtr object = newMemberObject(getSchemaMethodClassID(), function);
    enterMemberObject(list, object, getSchemaFunctionListClassID(), getSchemaMethodClassID(), [&] {
        auto* entry = functionTable_.find(key);
        MethodData record = rebuiltRecord(entry ? &entry->value : nullptr, nullptr, object);
        if (entry)
            entry->value = record;
        else
            functionTable_.put(key, record);
    });
}

void COSPackageI::removeFunction(COSMethodInfo* function)
{
    init();
    if (!function)
        return;
    const COSNameID key(function->getName());
    auto* entry = functionTable_.find(key);
    // An absent name has nothing to lose; a marked record is not this package's to change.
    if (!entry || entry->value.stale)
        return;
    MethodData& record = entry->value;
    // The summary of the functions that stay is worked out first: it is the one step that may
    // fail, and it must not go on naming a function that is gone.
    const MethodsAttributes attributes = rebuiltRecord(&record, function, nullptr).attributes;
    bool removed = false;
    bool empty = true;
    for (COSMethodListI* list : { &record.ownDefinitions, &record.publicDefinitions,
             &record.publicAndProtectedDefinitions, &record.accessibleDefinitions }) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (cosiToMethod(list->at(i)) == function) {
                list->removeAt(i);
                removed = true;
                break;
            }
        }
        empty = empty && list->size() == 0;
    }
    if (empty)
        functionTable_.remove(key);
    else if (removed)
        record.attributes = attributes;
}

MethodData COSPackageI::rebuiltRecord(
    const MethodData* record, const COSMethodInfo* without, COSInterface* added)
{
    // Made whole before it replaces the stored record, which a failure thus
    // leaves as it was; the summary follows every function of the name. The
    // stored record is replaced in place, so that the lists getFunction
    // handed out go on showing the name's functions.
    MethodData rebuilt;
    if (record && !record->stale) {
        const COSMethodListI& own = record->ownDefinitions;
        for (std::size_t i = 0; i < own.size(); ++i) {
            if (cosiToMethod(own.at(i)) != without)
                rebuilt.addMethod(own.at(i), true);
        }
    }
    if (added)
        rebuilt.addMethod(added, true);
    return rebuilt;
}

MPackageInfo* COSPackageI::getMPackageInfo() const
{
    for (COSPackageInfo* info : infos_) {
        if (auto* folders = dynamic_cast<MPackageInfo*>(info))
            return folders;
    }
    return nullptr;
}

void COSPackageI::loadFromFolders(void (MPackageInfo::*loadAll)())
{
    // Two passes in a row, as the folder definitions expect.
    if (MPackageInfo* folders = getMPackageInfo()) {
        (folders->*loadAll)();
        (folders->*loadAll)();
    }
}

void COSPackageI::loadMPackages()
{
    loadFromFolders(&MPackageInfo::loadAllPackages);
}

void COSPackageI::loadMClasses()
{
    loadFromFolders(&MPackageInfo::loadAllClasses);
}

void COSPackageI::loadMFunctions()
{
    loadFromFolders(&MPackageInfo::loadAllFunctions);
}

COSIterator COSPackageI::loadAndGetPackages()
{
    init();
    loadMPackages();
    return getPackages();
}

COSIterator COSPackageI::loadAndGetClasses()
{
    init();
    loadMClasses();
    return getClasses();
}

COSIterator COSPackageI::loadAndGetFunctions()
{
    init();
    loadMFunctions();
    return getFunctions();
}

void COSPackageI::addRelativePackage(COSPackageInfo* info)
{
    init();
    if (!info)
        return;
    COSInterfacePtr meta;
    COSPackageI* child = joinOrMake(info, this, meta);
    if (!child)
        return;
    // From here the meta object owns the package. A step that fails undoes
    // the ones before, so that releasing meta takes the package down with it
    // and no half-made package stays in the tree.
    try {
        if (COSInterface* list = liveList(packageList_))
            list->addChild(clientOf(getSchemaPackageListClassID()), meta);
        subPackageTable_.put(child->packageID_, meta);
        getTopLevelPackageTable().put(child->packageID_, meta);
        child->init();
    } catch (...) {
        removeRelativePackage(child);
        throw;
    }
}

void COSPackageI::removeRelativePackage(COSPackageI* child)
{
    init();
    if (!child || child->parentPackage_ != this)
        return;
    // Each step only touches what still holds the child, so a second
    // removal (the child's own destructor comes back here) does nothing.
    COSInterface* childMeta = child->metaObject_;
    unlinkChild(packageList_, childMeta, getSchemaPackageListClassID());
    removeEntryHolding(subPackageTable_, child->packageID_, childMeta);
    // The registry's pointer goes last: it may be what keeps the child alive.
    removeEntryHolding(getTopLevelPackageTable(), child->packageID_, childMeta);
}

void COSPackageI::addClass(COSClassInfo* info)
{
    // The entry may replace a class that a caller's resolution looked up.
    const COSClassI::ResolutionChange change;
    init();
    COSInterfacePtr meta = COSClassI::createClass(info, this);
    COSClassI* cls = cosiToClass(meta);
    if (!cls)
        return;
    const COSNameID classID = cls->getClassID();
    if (COSInterface* list = liveList(classList_))
        list->addChild(clientOf(getSchemaClassListClassID()), meta);
    // Held until the new entry is in: releasing the replaced class removes it
    // from here only where its own meta object still stands.
    COSInterfacePtr replaced(classTable_.get(classID));
    if (replaced)
        COSClassI::invalidateAllInstancePlans();
    else
        COSClassI::noteClassArrived();
    try {
        classTable_.put(classID, meta);
    } catch (...) {
        unlinkChild(classList_, meta, getSchemaClassListClassID());
        throw;
    }
    meta->getReference();
    if (replaced && replaced != meta) {
        unlinkChild(classList_, replaced, getSchemaClassListClassID());
        replaced->releaseReference();
    }
    cls->addClassTypes();
}

void COSPackageI::removeClassEntry(const COSNameID& classID, COSInterface* metaObject)
{
    const COSClassI::ResolutionChange change;
    init();
    COSInterface* meta = classTable_.get(classID);
    if (metaObject && meta != metaObject)
        return;
    if (!removeEntryHolding(classTable_, classID, meta))
        return;
    COSClassI::invalidateAllInstancePlans();
    unlinkChild(classList_, meta, getSchemaClassListClassID());
    meta->releaseReference();
}

void COSPackageI::addType(COSDataType* type)
{
    COSContextI::noteTypeChange();
    init();
    if (!type)
        throwError<InvalidTypeMsgException>("");
    // Only the list's child link keeps a type object alive; a package without
    // a meta object has no list to hold it.
    COSInterface* const list = liveList(typeList_);
    if (!list)
        throwError<InvalidTypeMsgException>(type->getName());
    const COSNameID fullName = joinNames(packageID_.getText(), type->getName());
    const COSInterfacePtr object = COSTypeRepositoryI::createTypeObject(type);
    const COSInterfacePtr replaced(typeTable_.get(fullName));
    enterMemberObject(list, object, getSchemaTypeListClassID(), getSchemaTypeClassID(),
        [&] { typeTable_.put(fullName, object); });
    // An earlier type of that name would otherwise stay listed with no entry.
    if (replaced && replaced != object)
        unlinkChild(typeList_, replaced, getSchemaTypeListClassID());
}

void COSPackageI::removeType(COSDataTypePtr type)
{
    COSContextI::noteTypeChange();
    init();
    COSInterface* object = type;
    if (!object)
        return;
    // Only the package's own type goes: a type of another package, or one
    // since replaced here, has no entry of its own in this table.
    removeEntryHolding(typeTable_, type.getID(), object);
    unlinkChild(typeList_, object, getSchemaTypeListClassID());
}

bool COSPackageI::isDestructible()
{
    return !infos_.empty() && infos_.front() && infos_.front()->isDestructible();
}

bool COSPackageI::isLocked()
{
    for (COSPackageInfo* info : infos_) {
        if (info && info->isLocked())
            return true;
    }
    return getPackages().hasMoreElements() || getClasses().hasMoreElements()
        || getFunctions().hasMoreElements();
}

COSInterfacePtr COSPackageI::newPackageMetaObject()
{
    COSClassI* cls = requireClass(getSchemaPackageClassID());
    COSInterfacePtr meta = cls->getInstanceInterface();
    if (!meta)
        throwError<InvalidClassMsgException>(cls->getName());
    cls->allocateInstance(meta);
    return meta;
}

COSPackageI* COSPackageI::joinOrMake(COSPackageInfo* info, COSPackageI* parent, COSInterfacePtr& meta)
{
    OnFailure drop([info] { dropDefinition(info); });
    const COSNameID name(info->getName());
    COSPackageI* existing = cosiToPackage(parent ? parent->igetRelativePackage(name, false)
                                                 : COSInterfacePtr(igetPackageInterface(name, false)));
    if (existing) {
        // addInfo drops the definition itself when it cannot take it.
        drop.dismiss();
        existing->addInfo(info);
        return nullptr;
    }
    meta = newPackageMetaObject();
    void* memory = ZeroFilledNew::operator new(sizeof(COSPackageI));
    // A constructor that fails has dropped the definition itself.
    drop.dismiss();
    OnFailure giveBack([memory] { ZeroFilledNew::operator delete(memory); });
    return ::new (memory) COSPackageI(meta, info, parent);
}

} // namespace tesk
