/*
 * Sets up a class object's identity, answers questions about the class and takes it apart again.
 * The constructor fills no member tables: queries that depend on them go through checkClass(true)
 * or checkBuilt, which run the build on first need and raise when it fails. Other queries go
 * straight to the definition info_. The destructor takes the class out of the type registry, its
 * table and its superclasses before it deletes that definition.
 */
#include "classes/COSClassI.h"

#include <string>

#include <tesk/COSClassInfo.h>
#include <tesk/COSCustomMetaClass.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <vq/vq.h>

#include "classes/COSInterfaceLayouts.h"
#include "classes/ClassTypes.h"
#include "classes/EnumLookup.h"
#include "foundation/COSContextI.h"
#include "foundation/FirstError.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

constexpr std::uint32_t kPropertyBucketCount = 201;
constexpr std::uint32_t kMemberAttributeBucketCount = 201;
constexpr std::uint32_t kMethodBucketCount = 101;
constexpr std::uint32_t kEventBucketCount = 51;
constexpr std::uint32_t kEnumerationBucketCount = 51;
constexpr std::uint32_t kSuperclassDataBucketCount = 31;

} // namespace

// Either part may be missing: package "a.b" with name "C" gives "a.b.C", no package gives "C", and
// a null or empty name gives "a.b" alone. With neither, the ID is made from the empty text.
COSNameID COSClassI::fullClassName(COSPackage* package, const char* name)
{
    std::string full;
    if (package) {
        COSNameID packageID = package->getPackageID();
        if (const char* packageText = packageID.getText())
            translateOutOfMemory([&] { full = packageText; });
    }
    if (name && *name) {
        translateOutOfMemory([&] {
            if (!full.empty())
                full += '.';
            full += name;
        });
    }
    return COSNameID(full.c_str());
}

COSClassI::COSClassI(COSInterface* metaObject, COSClassInfo* definition, COSPackage* package)
    : metaObject_(metaObject)
    , info_(definition)
    , package_(package)
    , name_(definition ? definition->getName() : nullptr)
    , propertyTable_(kPropertyBucketCount, nullptr)
    , memberAttributes_(kMemberAttributeBucketCount, PropertyAttributes {})
    , methodTable_(kMethodBucketCount, MethodData::staleRecord())
    , eventTable_(kEventBucketCount, nullptr)
    , enumerationTable_(kEnumerationBucketCount, nullptr)
    , superclassData_(kSuperclassDataBucketCount, DataSpec {})
    , context_(COSContextI::igetThreadContext())
    , childrenListSupplier_(definition)
{
    // A new class may take a name a caller's resolution looked up.
    const ResolutionChange change;
    classID_ = fullClassName(package, name_.getText());
    client_ = COSClient(classID_, false);
    constructorClient_ = COSClient(classID_, false);
    translateOutOfMemory([&] { dataClasses_.push_back(classID_); });

    // Only meta.class comes without one: its meta object is an instance of itself.
    if (!metaObject_)
        metaObject_ = new COSInterfaceSingleData<COSInterfaceIT>(this);
    // The meta object gets its class before it is marked allocated and activated, so it is never
    // active without the data it stands for.
    metaObject_->setData(getSchemaClassClassID(), this);
    COSInterfaceI::markAllocated(metaObject_);
    metaObject_->activate();

    dispatcherInfo_.setClass(this);
    usesCustomMetaData_ = dynamic_cast<COSUseCustomMetaData*>(definition) != nullptr;
}

COSClassI::~COSClassI()
{
    beingDestroyed_ = true;
    // Stays open until the body ends, so isResolutionSettled() is false throughout the steps below
    // and a lookup made meanwhile must not be kept.
    const ResolutionChange change;
    // Plans of other classes may name this one.
    invalidateAllInstancePlans();
    // A destructor must not raise, and the steps after a failing one must
    // still release what the class owns: every error is dropped. A class that
    // was never built may fail to build here; the class goes all the same.
    FirstError dropped;
    if (metaObject_ && !metaObject_->isBeingDestroyed())
        dropped.run([this] { checkClass(true); });

    dropped.run([this] { teskRemoveClassType(classID_); });
    dropped.run([this] { removeClass(); });
    dropped.run([this] { leaveSuperclasses(); });

    // Deleted only after the steps above, since a build started there reads the definition. The
    // constructor set childrenListSupplier_ to the same pointer, so that is cleared too.
    delete info_;
    info_ = nullptr;
    childrenListSupplier_ = nullptr;

    // This count keeps isLocked() true on the custom meta class; without the decrement it would
    // stay locked for good.
    if (usesCustomMetaData_ && customMetaClass_)
        --customMetaClass_->customMetaUsers_;
    if (!inferiorClasses_.empty()) {
        Enumeration<COSNameID> inferiors(new VectorEnum<COSNameID>(inferiorClasses_));
        dropped.run([&] { dispatcherInfo_.removePrecedences(inferiors); });
    }

    clearMemberAttributes();
    // The remaining members release themselves; the meta object is not ours.
}

void COSClassI::leaveSuperclasses()
{
    for (const COSNameID& name : directSuperclasses_) {
        COSClassI* superclass = igetClass(name, false);
        if (!superclass)
            continue;
        // The count is unsigned: decrementing 0 would wrap to the largest value.
        if (superclass->subclassCount_ > 0)
            --superclass->subclassCount_;
        superclass->subclasses_.erase(this);
        releaseSuperclassModule(superclass);
    }
}

void COSClassI::clearMemberAttributes()
{
    // The arrays are destroyed one by one before the table is emptied. Each pointer is nulled at
    // once, so no record still names a destroyed array when clear() runs.
    memberAttributes_.forEach([](const COSNameID&, PropertyAttributes& record) {
        if (record.array)
            vqDestroyArray(record.array);
        record.array = nullptr;
    });
    memberAttributes_.clear();
}

// Attributes that answer from the definition without building the class.

const char* COSClassI::getName() const
{
    return name_.getText();
}

const char* COSClassI::getDescription() const
{
    return info_->getDescription();
}

const char* COSClassI::getDetailedDescription() const
{
    return info_->getDetailedDescription();
}

ClassAccess COSClassI::getAccess() const
{
    return info_->getAccess();
}

bool COSClassI::isPropertyNameReservedByThisClass(const char* name) const
{
    return info_->isPropertyNameReservedByThisClass(name);
}

bool COSClassI::canOtherClassContainThisClass(const COSNameID& classID) const
{
    return info_->canOtherClassContainThisClass(classID);
}

bool COSClassI::canThisClassContainOtherClass(const COSNameID& classID) const
{
    return info_->canThisClassContainOtherClass(classID);
}

bool COSClassI::isOkToDestroy(const COSClient* client, COSInterface* object)
{
    return info_->isOkToDestroy(client, object);
}

bool COSClassI::isInstanceLeaf() const
{
    return info_->isInstanceLeaf();
}

bool COSClassI::isDestructible() const
{
    return info_->isDestructible();
}

bool COSClassI::isLocked() const
{
    return locked_ || info_->isLocked() || customMetaUsers_ > 0;
}

MemberAccess COSClassI::getConnectAccess() const
{
    return info_->getConnectAccess();
}

COSConnectivity COSClassI::getConnectivity() const
{
    return info_->getConnectivity();
}

COSCustomConnector* COSClassI::getCustomConnector()
{
    return info_->getCustomConnector();
}

// Attributes that build the class first. They ask the definition, not the
// copies init keeps.

bool COSClassI::isHidden()
{
    checkClass(true);
    return info_->isHidden();
}

bool COSClassI::isConstructedOnLoad()
{
    checkClass(true);
    return info_->isConstructedOnLoad();
}

bool COSClassI::isSealed()
{
    checkClass(true);
    return info_->isSealed();
}

bool COSClassI::isPropertyTruncationAllowed()
{
    checkClass(true);
    return info_->isPropertyTruncationAllowed();
}

bool COSClassI::arePropertiesCaseInsensitive()
{
    checkClass(true);
    return info_->arePropertiesCaseInsensitive();
}

bool COSClassI::isHandleClass()
{
    checkClass(true);
    return info_->isHandleClass();
}

bool COSClassI::isEnumeration()
{
    checkClass(true);
    return info_->isEnumeration();
}

bool COSClassI::areClassFunctionsAllowed()
{
    checkClass(true);
    return info_->areClassFunctionsAllowed();
}

bool COSClassI::isAbstract()
{
    checkClass(true);
    // The second operand is why the build comes first: a definition that answers false still gives
    // true here once the build has set hasAbstractMembers_.
    return info_->isAbstract() || hasAbstractMembers_;
}

bool COSClassI::isHandleCompatible()
{
    checkClass(true);
    return info_->isHandleCompatible() || info_->isHandleClass();
}

bool COSClassI::areChildrenSaved()
{
    checkClass(true);
    // Answers from the class's own flag, which starts as true, rather than from the definition.
    return childrenSaved_;
}

bool COSClassI::usesRootRecords()
{
    return vqGetUseRootRecord() && info_->usesRootRecords() && !superclassRefusesRootRecords_;
}

bool COSClassI::customSave(COSInterfacePtr object, COSValue& value, COSDataTypePtr& type)
{
    // ScopeExit clears the flag also when the definition raises, so a failed save does not leave
    // isLocked() true.
    locked_ = true;
    ScopeExit unlock([this] { locked_ = false; });
    return info_->customSave(object, value, type);
}

void COSClassI::customLoad(COSInterfacePtr& object, COSValue value, COSDataTypePtr type)
{
    locked_ = true;
    ScopeExit unlock([this] { locked_ = false; });
    info_->customLoad(object, value, type);
}

// Relations.

Enumeration<COSNameID> COSClassI::getSuperclasses()
{
    checkClass(true);
    return Enumeration<COSNameID>(new VectorEnum<COSNameID>(directSuperclasses_));
}

Enumeration<COSNameID> COSClassI::getInferiorClasses()
{
    // Once the meta object is being destroyed no build is started here; the list is answered as
    // recorded so far.
    if (!metaObject_->isBeingDestroyed())
        checkClass(true);
    return Enumeration<COSNameID>(new VectorEnum<COSNameID>(inferiorClasses_));
}

Enumeration<COSNameID> COSClassI::getComponentClasses()
{
    checkClass(true);
    return Enumeration<COSNameID>(new VectorEnum<COSNameID>(componentClasses_));
}

bool COSClassI::isDerivedFrom(const COSNameID& classID)
{
    // While the build itself runs, checkBuilt does nothing, as initStarted_ is set and
    // initialized_ is not; the answer then covers the superclasses entered so far.
    checkBuilt();
    // A query must not enter the name it asks about.
    return superclassData_.get(classID).isComponent();
}

// Counts the steps up to the class: 0 for itself, -1 when it is not reached. Superclasses are
// tried depth-first in declaration order and the first path found wins, not the shortest. If C
// declares B then A, and B declares A, then C gets 1 from B and answers 2.
int COSClassI::getDistanceToOtherClass(const COSNameID& classID)
{
    if (classID == classID_)
        return 0;
    // Ends a branch that cannot lead to the class before any superclass is looked up; the call
    // also builds this class, so directSuperclasses_ is filled for the loop.
    if (!isDerivedFrom(classID))
        return -1;
    for (const COSNameID& name : directSuperclasses_) {
        COSClassI* superclass = igetClass(name, false);
        if (!superclass)
            continue;
        int distance = superclass->getDistanceToOtherClass(classID);
        if (distance >= 0)
            return distance + 1;
    }
    // Reached when the class is a known component but no superclass on a path to it could be found
    // by name.
    return -1;
}

} // namespace tesk
