#include "foundation/COSPackageI.h"

#include <cstring>
#include <new>
#include <string>

#include <tesk/COSClient.h>
#include <tesk/COSDataType.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "meta/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "types/COSTypeRepositoryI.h"

namespace tesk {

namespace {

constexpr std::uint32_t kSubPackageBucketCount = 51;
constexpr std::uint32_t kClassBucketCount = 51;
constexpr std::uint32_t kTypeBucketCount = 5003;

/// prefix "." name, the dot only between two non-empty parts; a null text
/// counts as empty.
COSNameID joinNames(char const* prefix, char const* name)
{
    try {
        std::string full(prefix ? prefix : "");
        if (!full.empty() && name && *name)
            full += '.';
        if (name)
            full += name;
        return COSNameID(full.c_str());
    } catch (std::bad_alloc const&) {
        throw COSOutOfMemoryException();
    }
}

/// The own client of a meta-class, the caller that the private connect
/// access of the list and package classes lets through. The system client
/// stands in when the class is gone, so that taking things apart still works.
COSClient const* clientOf(COSNameID const& classID)
{
    if (COSClassI* cls = COSClassI::igetClass(classID, false))
        return cls->getClient();
    return COSGetSystemClient();
}

COSClassI* requireClass(COSNameID const& classID)
{
    COSClassI* cls = COSClassI::igetClass(classID, false);
    if (!cls)
        throwError<InvalidClassMsgException>(classID.getText());
    return cls;
}

void markAllocated(COSInterface* object)
{
    if (auto* instance = dynamic_cast<COSInterfaceI*>(object))
        instance->setAllocated(true);
}

/// Removes child from under parent when it hangs there; anything else is
/// left alone, so that taking a package apart twice is harmless.
void unlinkChild(COSInterface* parent, COSInterface* child, COSNameID const& listClassID)
{
    if (!parent || !child)
        return;
    COSInterfacePtr up = child->getUp();
    if (up != parent)
        return;
    parent->removeChild(clientOf(listClassID), COSInterfacePtr(child));
}

/// Removes the table's entry under key when it holds object; an entry that
/// holds something else is another package's or class's and stays.
template <class Table>
bool removeEntryHolding(Table& table, COSNameID const& key, COSInterface* object)
{
    auto* entry = table.find(key);
    if (!object || !entry || entry->value != object)
        return false;
    table.remove(key);
    return true;
}

/// A definition given to a package that could not be made goes with it;
/// one that is not destructible belongs to someone else.
void dropDefinition(COSPackageInfo* info)
{
    if (info && info->isDestructible())
        delete info;
}

}  // namespace

// The package owns its first definition, also when it cannot be made.
COSPackageI::COSPackageI(COSInterface* metaObject, COSPackageInfo* info, COSPackageI* parent) try
    : simpleName_(info ? info->getName() : nullptr),
      parentPackage_(parent),
      subPackageTable_(kSubPackageBucketCount, nullptr),
      classTable_(kClassBucketCount, nullptr),
      typeTable_(kTypeBucketCount, nullptr)
{
    try {
        infos_.push_back(info);
    } catch (std::bad_alloc const&) {
        throw COSOutOfMemoryException();
    }
    // The name comes before the meta object is touched, so that a failure
    // never leaves the meta object pointing at a package that is gone.
    packageID_ = parent ? joinNames(parent->packageID_.getText(), simpleName_.getText()) : COSNameID(simpleName_);
    if (metaObject) {
        metaObject_ = metaObject;
        metaObject->setData(getSchemaPackageClassID(), this);
        markAllocated(metaObject);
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
    for (COSPackageInfo* info : infos_) {
        if (info && info->isDestructible())
            delete info;
    }
}

char const* COSPackageI::getDescription() const
{
    return infos_.empty() || !infos_.front() ? nullptr : infos_.front()->getDescription();
}

char const* COSPackageI::getDetailedDescription() const
{
    return infos_.empty() || !infos_.front() ? nullptr : infos_.front()->getDetailedDescription();
}

void COSPackageI::init() const
{
    if (initialized_)
        return;
    initialized_ = true;
    if (metaObject_) {
        COSClient const* packageClient = clientOf(getSchemaPackageClassID());
        auto makeList = [&](COSNameID const& listClassID) -> COSInterface* {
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
    return COSIterator::childrenOf(functionList_);
}

COSIterator COSPackageI::getClasses()
{
    init();
    return COSIterator::childrenOf(classList_);
}

COSIterator COSPackageI::getPackages()
{
    init();
    return COSIterator::childrenOf(packageList_);
}

void COSPackageI::addInfo(COSPackageInfo* info)
{
    try {
        infos_.push_back(info);
    } catch (std::bad_alloc const&) {
        dropDefinition(info);
        throw COSOutOfMemoryException();
    }
    if (info)
        info->initializePackage(this);
}

COSNameID COSPackageI::relativeFullName(COSNameID const& name) const
{
    char const* text = name.getText();
    if (text && *text && !std::strchr(text, '.'))
        return joinNames(packageID_.getText(), text);
    return name;
}

COSInterfacePtr COSPackageI::igetRelativePackage(COSNameID name, bool /*load*/) const
{
    init();
    // A plain read: a lookup of an unknown name leaves nothing behind.
    return COSInterfacePtr(subPackageTable_.get(relativeFullName(name)));
}

COSInterfacePtr COSPackageI::igetRelativeClass(COSNameID name, bool /*load*/) const
{
    init();
    return COSInterfacePtr(classTable_.get(relativeFullName(name)));
}

COSInterfacePtr COSPackageI::getRelativeType(COSNameID name) const
{
    init();
    // The table is keyed by package-qualified names, so the name is used as given.
    COSInterfacePtr result(typeTable_.get(name));
    // A definition may add further definitions while it loads.
    for (std::size_t i = 0; !result && i < infos_.size(); ++i) {
        if (!infos_[i])
            continue;
        infos_[i]->attemptToLoadType(name.getText());
        result = typeTable_.get(name);
    }
    return result;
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
        if (packageList_)
            packageList_->addChild(clientOf(getSchemaPackageListClassID()), meta);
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
    init();
    COSInterfacePtr meta = COSClassI::createClass(info, this);
    COSClassI* cls = cosiToClass(meta);
    if (!cls)
        return;
    COSNameID const classID = cls->getClassID();
    if (classList_)
        classList_->addChild(clientOf(getSchemaClassListClassID()), meta);
    // Held until the new entry is in: releasing the replaced class removes it
    // from here only where its own meta object still stands.
    COSInterfacePtr replaced(classTable_.get(classID));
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

void COSPackageI::removeClassEntry(COSNameID const& classID, COSInterface* metaObject)
{
    init();
    COSInterface* meta = classTable_.get(classID);
    if (metaObject && meta != metaObject)
        return;
    if (!removeEntryHolding(classTable_, classID, meta))
        return;
    unlinkChild(classList_, meta, getSchemaClassListClassID());
    meta->releaseReference();
}

void COSPackageI::addType(COSDataType* type)
{
    init();
    if (!type)
        throwError<InvalidTypeMsgException>("");
    // Only the list's child link keeps a type object alive; a package without
    // a meta object has no list to hold it.
    if (!typeList_)
        throwError<InvalidTypeMsgException>(type->getName());
    COSNameID const fullName = joinNames(packageID_.getText(), type->getName());
    COSClient const* listClient = clientOf(getSchemaTypeListClassID());
    COSInterfacePtr const object = COSTypeRepositoryI::createTypeObject(type);
    COSInterfacePtr const replaced(typeTable_.get(fullName));
    try {
        typeList_->addChild(listClient, object);
        try {
            typeTable_.put(fullName, object);
        } catch (...) {
            unlinkChild(typeList_, object, getSchemaTypeListClassID());
            throw;
        }
    } catch (...) {
        // The half-made object must not take the caller's type with it.
        object->setData(getSchemaTypeClassID(), nullptr);
        throw;
    }
    // An earlier type of that name would otherwise stay listed with no entry.
    if (replaced && replaced != object)
        unlinkChild(typeList_, replaced, getSchemaTypeListClassID());
}

void COSPackageI::removeType(COSDataTypePtr type)
{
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
    return getPackages().hasMoreElements() || getClasses().hasMoreElements() || getFunctions().hasMoreElements();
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
    COSPackageI* existing = nullptr;
    try {
        COSNameID name(info->getName());
        existing = cosiToPackage(parent ? parent->igetRelativePackage(name, false)
                                        : COSInterfacePtr(igetPackageInterface(name, false)));
    } catch (...) {
        dropDefinition(info);
        throw;
    }
    if (existing) {
        existing->addInfo(info);
        return nullptr;
    }
    void* memory = nullptr;
    try {
        meta = newPackageMetaObject();
        memory = ZeroFilledNew::operator new(sizeof(COSPackageI));
    } catch (...) {
        dropDefinition(info);
        throw;
    }
    // A constructor that fails has dropped the definition itself.
    try {
        return ::new (memory) COSPackageI(meta, info, parent);
    } catch (...) {
        ZeroFilledNew::operator delete(memory);
        throw;
    }
}

// The registry.

COSInterface* COSPackageI::igetPackageInterface(COSNameID name, bool /*load*/)
{
    return getTopLevelPackageTable().get(name);
}

COSPackageI* COSPackageI::igetPackage(COSNameID name)
{
    return cosiToPackage(igetPackageInterface(name, true));
}

void COSPackageI::iaddPackage(COSPackageInfo* info)
{
    if (!info)
        return;
    COSInterfacePtr meta;
    COSPackageI* package = joinOrMake(info, nullptr, meta);
    if (!package)
        return;
    iaddPackage(package);
    // A package whose lists or definitions fail leaves the registry again,
    // and meta then takes it down.
    try {
        package->init();
    } catch (...) {
        iremovePackage(package);
        throw;
    }
}

void COSPackageI::iaddPackage(COSPackageI* package)
{
    if (!package || !package->metaObject_)
        return;
    // The explicit reference comes once the entry is in, so that a failed
    // insertion leaves no count behind.
    getTopLevelPackageTable().put(package->packageID_, COSInterfacePtr(package->metaObject_));
    package->metaObject_->getReference();
}

void COSPackageI::iremovePackage(COSPackageI* package)
{
    if (!package)
        return;
    if (package->parentPackage_) {
        package->parentPackage_->removeRelativePackage(package);
        return;
    }
    // Only the entry that holds this package's own meta object is this
    // package's: another package entered under the same name keeps its entry
    // and its references.
    COSInterface* meta = package->metaObject_;
    if (removeEntryHolding(getTopLevelPackageTable(), package->packageID_, meta))
        meta->releaseReference();
}

// Dotted-name splitters.

COSNameID COSPackageI::getPackageID(char const* dottedName)
{
    if (!dottedName)
        return COSNameID();
    char const* dot = std::strrchr(dottedName, '.');
    if (!dot)
        return COSNameID();
    return COSNameID(dottedName, 0, static_cast<unsigned long>(dot - dottedName));
}

void COSPackageI::getPackageAndTypeIDs(char const* dottedName, COSNameID& package, COSNameID& type)
{
    package = COSNameID();
    type = COSNameID();
    if (!dottedName)
        return;
    char const* dot = std::strrchr(dottedName, '.');
    if (!dot) {
        type = COSNameID(dottedName);
        return;
    }
    auto split = static_cast<unsigned long>(dot - dottedName);
    package = COSNameID(dottedName, 0, split);
    type = COSNameID(dottedName, split + 1, static_cast<unsigned long>(std::strlen(dottedName)));
}

void COSPackageI::getPackageClassAndMethodIDs(char const* dottedName, COSNameID& package, COSNameID& /*className*/,
                                              COSNameID& method)
{
    getPackageAndTypeIDs(dottedName, package, method);
}

// The public registry.

COSPackage* COSPackage::getPackage(COSNameID name)
{
    return COSPackageI::igetPackage(name);
}

COSInterfacePtr COSPackage::getPackageInterface(COSNameID name)
{
    return COSInterfacePtr(COSPackageI::igetPackageInterface(name, true));
}

void COSPackage::addPackage(COSPackageInfo* info)
{
    COSPackageI::iaddPackage(info);
}

COSPackage* COSPackagePtrHelper::getObject(COSInterfacePtr const& metaObject)
{
    return cosiToPackage(metaObject);
}

Hashtable<COSNameID, COSInterfacePtr>& getTopLevelPackageTable()
{
    return COSContextI::igetThreadContext()->getTopLevelPackages();
}

}  // namespace tesk
