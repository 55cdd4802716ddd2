/*
 * Carries the life of one object: its external, internal and temporary counts, a packed state word
 * and, once an array or parent needs it, a root record. References come and go through the count
 * methods, and a release that leaves no external reference normally runs the deletion test and
 * calls destroyRef when it passes. Links and children are answered here for an object that has
 * none, while the walks go through virtual links that other layouts override. Setting a parent or
 * data and destroying an object also move global counts, by which conclusions drawn earlier can be
 * recognised as stale.
 */
#include "objects/COSInterfaceI.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <services/Feature.h>
#include <tesk/COSClient.h>
#include <tesk/ZeroFilledNew.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/Assert.h"
#include "foundation/OutOfMemory.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceExceptions.h"

namespace tesk {

namespace {

std::int32_t gLiveObjects = 0;
bool gLiveCountFeatureRegistered = false;

void registerLiveCountFeature()
{
    if (gLiveCountFeatureRegistered)
        return;
    // Marked only once registered, so that a failed registration is tried again.
    translateOutOfMemory([] { svRegisterFeature("teskcount", 0, nullptr, teskCountFeature); });
    gLiveCountFeatureRegistered = true;
}

// The operands widen to int, so the result is cast back to 16 bits. Clearing 0x0020 in 0x0021
// leaves 0x0001, and the other bits keep their values.
void assignBit(std::uint16_t& word, std::uint16_t bit, bool on)
{
    word = static_cast<std::uint16_t>(on ? word | bit : word & ~bit);
}

} // namespace

// A new object starts with no references at all; the first holder has to take one. The state word
// holds only the visible bit, which also means life state kNew and layout kind kNoLinks, both
// being 0.
COSInterfaceI::COSInterfaceI(COSClassI* cls)
    : internalCount_(0)
    , externalCount_(0)
    , rootcyc(0)
    , tempWord_(0)
    , fUseCycleDet(1)
    , class_(cls)
    , listenerTable_(nullptr)
    , dynamicProperties_(nullptr)
    , state_(kUserVisibleBit)
{
    // Cycle detection is given up only when the class uses root records and the array library has
    // them switched on. An object without a class keeps it.
    if (cls && cls->usesRootRecords() && vqGetUseRootRecord())
        fUseCycleDet = 0;
    // Registration can raise, and then the destructor does not run. Counting afterwards keeps the
    // live count right in that case.
    registerLiveCountFeature();
    ++gLiveObjects;
}

// The listener table is freed without calling anyone back, since the object is already going. A
// table taken by stealListenerTable is no longer seen here and stays with its new owner.
COSInterfaceI::~COSInterfaceI()
{
    --gLiveObjects;
    noteStructureChange();
    if (listenerTable_)
        releaseListenerTableUnnotified();
    if (fRoot)
        vqReleaseRootRecord(std::exchange(fRoot, nullptr));
}

void* COSInterfaceI::operator new(std::size_t size)
{
    return ZeroFilledNew::operator new(size);
}

void COSInterfaceI::operator delete(void* block) noexcept
{
    ZeroFilledNew::operator delete(block);
}

std::int32_t COSInterfaceI::getLiveObjectCount()
{
    return gLiveObjects;
}

// A size of 0 bytes means no room, and getInlineRoom then answers null whatever the offset. The
// asserts guard the narrowing to 16 and 32 bits, which would otherwise cut the values silently.
void COSInterfaceI::setInlineRoom(std::size_t offset, std::size_t bytes)
{
    TESK_ASSERT(offset <= 0xFFFF && bytes <= 0xFFFFFFFF, "the layout keeps its room close behind it");
    inlineRoomOffset_ = static_cast<std::uint16_t>(offset);
    inlineRoomBytes_ = static_cast<std::uint32_t>(bytes);
}

// setLifeState moves this on entering kBeingDestroyed and again on kDestroyed, so an object
// passing through both moves it by two. Compare it only for change, not as a number of objects.
std::uint64_t COSInterfaceI::destructionCount_ = 0;

// Links of the layout without links.

COSInterfacePtr COSInterfaceI::getUp()
{
    // Asks the virtual link, so a layout that overrides getUpLink alone is answered correctly here
    // too.
    return getUpLink();
}
COSInterfacePtr COSInterfaceI::getDown()
{
    return nullptr;
}
COSInterfacePtr COSInterfaceI::getFirstDown()
{
    return nullptr;
}
COSInterfacePtr COSInterfaceI::getLastDown()
{
    return nullptr;
}
COSInterfacePtr COSInterfaceI::getLeft()
{
    return nullptr;
}
COSInterfacePtr COSInterfaceI::getRight()
{
    return nullptr;
}

COSInterfaceI* COSInterfaceI::getUpLink()
{
    return nullptr;
}
COSInterfaceI* COSInterfaceI::getFirstDownLink()
{
    return nullptr;
}
COSInterfaceI* COSInterfaceI::getLeftLink()
{
    return nullptr;
}
COSInterfaceI* COSInterfaceI::getRightLink()
{
    return nullptr;
}

// The member pointer calls the virtual link of the object reached, so each step follows that
// object's own layout. With a hidden parent under a visible grandparent, the up walk skips the
// parent and returns the grandparent; a chain of hidden objects ends in null.
COSInterfacePtr COSInterfaceI::firstVisible(COSInterfacePtr (COSInterface::*link)())
{
    COSInterfacePtr found = (this->*link)();
    while (found && !found->isUserVisible())
        found = ((*found).*link)();
    return found;
}

COSInterfacePtr COSInterfaceI::getVisibleUp(bool)
{
    return firstVisible(&COSInterface::getUp);
}
COSInterfacePtr COSInterfaceI::getVisibleDown(bool)
{
    return firstVisible(&COSInterface::getDown);
}
COSInterfacePtr COSInterfaceI::getVisibleFirstDown(bool)
{
    return firstVisible(&COSInterface::getFirstDown);
}
COSInterfacePtr COSInterfaceI::getVisibleLastDown(bool)
{
    return firstVisible(&COSInterface::getLastDown);
}
COSInterfacePtr COSInterfaceI::getVisibleLeft(bool)
{
    return firstVisible(&COSInterface::getLeft);
}
COSInterfacePtr COSInterfaceI::getVisibleRight(bool)
{
    return firstVisible(&COSInterface::getRight);
}

// State.

bool COSInterfaceI::isHandle() const
{
    return true;
}
// An object in its first stage of destruction still counts as constructed, so isConstructed and
// isBeingDestroyed are both true for it.
bool COSInterfaceI::isConstructed() const
{
    LifeState state = getLifeState();
    return state == kConstructed || state == kBeingDestroyed;
}

bool COSInterfaceI::isDestroyed() const
{
    return getLifeState() == kDestroyed;
}
bool COSInterfaceI::isUserVisible() const
{
    return (state_ & kUserVisibleBit) != 0;
}

// The lock is one bit and does not nest: a second call raises and leaves the first lock in place,
// and a single releaseLock clears it.
void COSInterfaceI::acquireLock()
{
    if (isLocked())
        throw EInterfaceLocked();
    state_ |= kLockedBit;
}

bool COSInterfaceI::isLocked() const
{
    return (state_ & kLockedBit) != 0;
}
void COSInterfaceI::releaseLock()
{
    assignBit(state_, kLockedBit, false);
}

// Only a new object moves on. Called on one that is being destroyed or is destroyed, this does
// nothing, so it cannot bring an object back to life.
void COSInterfaceI::activate()
{
    if (getLifeState() == kNew)
        setLifeState(kConstructed);
}

void COSInterfaceI::setHandle(bool) { }

void COSInterfaceI::makeDeleted()
{
    class_ = nullptr;
    setLifeState(kDestroyed);
}

// Only bits 6 to 9 are replaced. For a fresh visible object, 0x0020, kind kTreeLinks (3) adds
// 0x00C0 and gives 0x00E0.
void COSInterfaceI::setLayoutKind(LayoutKind kind)
{
    TESK_ASSERT(kind <= 0xFu && kind != 2, "the layout kind has four bits, and no layout has kind 2");
    state_ = static_cast<std::uint16_t>((state_ & ~(0xFu << kKindShift)) | (unsigned(kind) << kKindShift));
    TESK_ASSERT((state_ & kUnusedStateBits) == 0, "bits 10-15 of the state word stay clear");
}

void COSInterfaceI::setHandleBit(bool handle)
{
    assignBit(state_, kHandleBit, handle);
}

void COSInterfaceI::setUserVisibleBit(bool visible)
{
    assignBit(state_, kUserVisibleBit, visible);
}

// The hold sits above the 12 count bits and survives the clearing of the temporary count. Besides
// this object, it matters to descendants, whose search for an external parent stops at a held
// ancestor.
void COSInterfaceI::setDeletionHold(bool hold)
{
    assignBit(tempWord_, kDeletionHoldBit, hold);
}

// Children of the layout without links.

void COSInterfaceI::addChild(const COSClient*, COSInterfacePtr)
{
    throw EConnectionRefusedByParent();
}

void COSInterfaceI::addChildRightOf(const COSClient*, COSInterfacePtr, COSInterfacePtr)
{
    throw EConnectionRefusedByParent();
}

void COSInterfaceI::addChildLeftOf(const COSClient*, COSInterfacePtr, COSInterfacePtr)
{
    throw EConnectionRefusedByParent();
}

void COSInterfaceI::removeChild(const COSClient*, COSInterfacePtr)
{
    throw ENotChild();
}
void COSInterfaceI::removeChildDirect(COSInterfacePtr)
{
    throw ENotChild();
}

void COSInterfaceI::setLeft(COSInterfaceI*) { }
void COSInterfaceI::setRight(COSInterfaceI*) { }

// This layout stores no up link and so knows no old parent; null is passed for it. The root record
// joins the new parent's record, and a null parent changes nothing but the structure count.
void COSInterfaceI::setUp(COSInterfaceI* parent)
{
    noteStructureChange();
    moveRootParent(nullptr, parent);
}

// Moving from P to Q makes any missing record, joins Q's and then leaves P's, so for a moment the
// record has both parents. A null new parent only unlinks.
void COSInterfaceI::moveRootParent(COSInterfaceI* oldParent, COSInterfaceI* newParent)
{
    if (oldParent == newParent)
        return;
    // The link that may fail to be made comes first, so that a failure keeps the old one.
    if (newParent)
        translateOutOfMemory([&] { vqAddParentRoot(makeRootRecord(), newParent->makeRootRecord()); });
    // Without records on both sides the two were never linked.
    if (oldParent)
        vqRemoveParentRoot(fRoot, oldParent->fRoot);
}

bool COSInterfaceI::mayConnect(const COSClient* client)
{
    if (!class_)
        return true;
    const COSClient* caller = client ? client : COSGetPublicClient();
    return caller->doesClientHaveAccess(class_->getClassID(), class_->getConnectAccess());
}

// Events.

bool COSInterfaceI::sendsChildEvents() const
{
    return !isDestroyed() && class_;
}

void COSInterfaceI::sendChildEvent(COSNameID event, const COSInterfacePtr& child)
{
    // The event data is on the stack and lives only until send returns. The name has been moved
    // into it, so the next line reads the name back from the data and not from the emptied
    // parameter.
    COSChildEventDataI data(std::move(event), this, child);
    send(class_->getClient(), data.getEventID(), &data);
}

// Objects without a class send no events, so neither the data nor even the name is made for
// them: the first request of a name interns it, which would start the context when there is
// none yet, and the start-up itself links objects.
void COSInterfaceI::notifyChildAdded(COSInterfacePtr child, COSInterfacePtr)
{
    if (sendsChildEvents())
        sendChildEvent(getObjectChildAddedEvent(), child);
}

void COSInterfaceI::notifyChildRemoved(COSInterfacePtr child, COSInterfacePtr)
{
    if (sendsChildEvents())
        sendChildEvent(getObjectChildRemovedEvent(), child);
}

COSInterfaceI::ListenerTable* COSInterfaceI::stealListenerTable()
{
    ListenerTable* table = listenerTable_;
    listenerTable_ = nullptr;
    return table;
}

// A property of the class wins over a dynamic property of the same name.
COSInterfacePtr COSInterfaceI::getProperty(COSNameID name)
{
    if (class_)
        if (COSInterfacePtr property = class_->getProperty(name))
            return property;
    return getDynamicProperty(name);
}

// The class.

COSInterfaceI* COSInterfaceI::castToInstance(COSInterface* object)
{
    // Null or another implementation gives null here, and the remembered type then stays as it
    // was.
    auto* instance = dynamic_cast<COSInterfaceI*>(object);
    // A type is kept only where the plain cast finds the same instance.
    if (instance && instance == static_cast<COSInterfaceI*>(object))
        lastInstanceType_.store(&typeid(*object), std::memory_order_relaxed);
    return instance;
}

COSClass* COSInterfaceI::getClass()
{
    return class_;
}

bool COSInterfaceI::isOkToDestroy(const COSClient* client)
{
    return !class_ || class_->isOkToDestroy(client, this);
}

void COSInterfaceI::init()
{
    if (class_)
        class_->initInstance(this);
}

void COSInterfaceI::copyFrom(COSInterface* source)
{
    auto* other = COSInterfaceI::from(source);
    if (class_ && other)
        class_->copyInstance(this, other);
    // Runs even when nothing was copied, so a new object leaves kNew whether or not it has a class
    // or a usable source.
    activate();
}

// An object without a class gives null. When the new object is not an instance of this kind, it is
// returned as the class made it, with no values copied.
COSInterfacePtr COSInterfaceI::copy(const COSClient*)
{
    if (!class_)
        return nullptr;
    COSInterfacePtr created = class_->getInstanceInterface();
    if (auto* instance = COSInterfaceI::from(created))
        instance->copyFrom(this);
    return created;
}

void* COSInterfaceI::getData(COSNameID)
{
    return nullptr;
}
// There is no block slot in this layout, so the pointer is not kept; only the structure count
// moves.
void COSInterfaceI::setData(COSNameID, void*)
{
    noteStructureChange();
}
void** COSInterfaceI::getDataAddress(COSNameID)
{
    return nullptr;
}
void** COSInterfaceI::getSingleBlockSlot()
{
    return nullptr;
}

// Reference counts.

void COSInterfaceI::countBelowZero(const char* operation, const char* count) const
{
    // Always on: a count below zero means some holder gave back a reference it never
    // took, and everything after that would work on freed or shared memory.
    std::fprintf(stderr, "tesk: %s on object %p would take its %s count below zero\n", operation,
        static_cast<const void*>(this), count);
    std::abort();
}

// The count shares its word with the hold and mark bits; counting must never carry into them.
void COSInterfaceI::raiseTemporaryCount()
{
    [[maybe_unused]] const unsigned flags = tempWord_ & ~unsigned(kTempCountMask);
    // At 0x0FFF the count stays put. From 0x1FFF, one more step would give 0x2000, dropping the
    // deletion hold and setting the first pass mark.
    if ((tempWord_ & kTempCountMask) < kMaxTemporaryCount)
        ++tempWord_;
    TESK_ASSERT(
        (tempWord_ & ~unsigned(kTempCountMask)) == flags, "the temporary count carried into the flags");
}

void COSInterfaceI::lowerTemporaryCount()
{
    [[maybe_unused]] const unsigned flags = tempWord_ & ~unsigned(kTempCountMask);
    // At zero nothing is taken off. From 0x1000, a step down would give 0x0FFF: the hold lost and
    // a full count in its place.
    if ((tempWord_ & kTempCountMask) != 0)
        --tempWord_;
    TESK_ASSERT(
        (tempWord_ & ~unsigned(kTempCountMask)) == flags, "the temporary count borrowed from the flags");
}

void COSInterfaceI::getReference()
{
    // Must be read before the external count rises, or every reference would look like an extra
    // one. The first reference to an unheld object gives external 1 and temporary 0; a second
    // gives 2 and 1. With a parent, the first already gives 1 and 1.
    const bool alreadyHeld = externalCount_ > 0 || internalCount_ > 0 || isThereAParent();
    TESK_ASSERT(externalCount_ < INT32_MAX, "the external count would overflow");
    ++externalCount_;
    if (alreadyHeld)
        raiseTemporaryCount();
    if (externalCount_ == 1)
        setRootState(true);
}

void COSInterfaceI::getInternalReference()
{
    TESK_ASSERT(internalCount_ < INT32_MAX, "the internal count would overflow");
    ++internalCount_;
}

// The limit is above 1, where getReference tests above 0 before it counts: a single external
// reference is taken to be the one already counted and does not raise the temporary count.
void COSInterfaceI::addTempExternalRef()
{
    if (externalCount_ > 1 || internalCount_ > 0 || isThereAParent())
        raiseTemporaryCount();
}

// The internal count and rootcyc fall together, as in releaseInternalReference. No deletion test
// is needed, because the external count is at least 1 afterwards.
void COSInterfaceI::internalToExternal()
{
    if (internalCount_ <= 0)
        countBelowZero("internalToExternal", "internal");
    --internalCount_;
    if (rootcyc > 0)
        --rootcyc;
    TESK_ASSERT(externalCount_ < INT32_MAX, "the external count would overflow");
    ++externalCount_;
    if (externalCount_ == 1)
        setRootState(true);
}

// A member held by its parent and handed out once has external 1 and temporary 1. Its release
// takes external to 0, finds it lent by a holder, skips the deletion test and lowers temporary to
// 0. An object nobody else holds goes to the test instead.
void COSInterfaceI::releaseReference()
{
    if (externalCount_ <= 0)
        countBelowZero("releaseReference", "external");
    --externalCount_;
    // Both deletion tests refuse while the language still holds the object.
    if (externalCount_ != 0) {
        lowerTemporaryCount();
        return;
    }
    setRootState(false);
    // Lent out by a holder that stays (a parent or an internal reference), the object keeps a
    // temporary count, and the cycle-detecting deletion test would answer no at once: the
    // common round trip of a member handed out by lookup.
    const bool lentByAHolder
        = fUseCycleDet && (tempWord_ & kTempCountMask) != 0 && (internalCount_ > 0 || isThereAParent());
    // The test sees the temporary count before it is lowered. After destroyRef the memory may be
    // gone, so the method returns without touching a member.
    if (!lentByAHolder && okToDelete(false)) {
        destroyRef();
        return;
    }
    lowerTemporaryCount();
}

// The internal count rises before the external one falls, so the object is not without a reference
// in between. A temporary count above zero settles the matter by being lowered; otherwise the
// deletion test runs, even though an internal reference has just been added.
void COSInterfaceI::externalToInternal()
{
    if (externalCount_ <= 0)
        countBelowZero("externalToInternal", "external");
    TESK_ASSERT(internalCount_ < INT32_MAX, "the internal count would overflow");
    ++internalCount_;
    --externalCount_;
    if (externalCount_ == 0)
        setRootState(false);
    if ((tempWord_ & kTempCountMask) != 0) {
        lowerTemporaryCount();
        return;
    }
    if (okToDelete(false))
        destroyRef();
}

void COSInterfaceI::releaseInternalReference()
{
    if (internalCount_ <= 0)
        countBelowZero("releaseInternalReference", "internal");
    --internalCount_;
    // Clears the whole temporary count, not just one step, and keeps the flags: 0x1003 becomes
    // 0x1000. While sInhibitCycleClear is set, the count is left alone.
    if (!RefManager::sInhibitCycleClear)
        tempWord_ &= static_cast<std::uint16_t>(~kTempCountMask);
    if (rootcyc > 0)
        --rootcyc;
    // Held from outside, the object stays: the deletion test answers no before anything else.
    if (externalCount_ == 0 && okToDelete(false))
        destroyRef();
}

// Parents and the deletion test.

bool COSInterfaceI::isThereAParent()
{
    return getUpLink() != nullptr;
}

RefManager* COSInterfaceI::getParentRef()
{
    return getUpLink();
}

// Walks up from the parent, not counting the object itself. An ancestor with the first pass mark
// has its external count ignored, yet its deletion hold still counts. One that does without cycle
// detection is also asked whether its root record is rooted.
bool COSInterfaceI::isThereAnExternalParent()
{
    for (COSInterfaceI* ancestor = getUpLink(); ancestor; ancestor = ancestor->getUpLink()) {
        if (!ancestor->hasFirstPassMark() && ancestor->externalCount_ > 0)
            return true;
        if (ancestor->hasDeletionHold())
            return true;
        if (!ancestor->fUseCycleDet && ancestor->isRooted())
            return true;
    }
    return false;
}

// An external reference refuses at once. Without a record the mark decides alone and is never
// undecided, so an unmarked object may go. With a record, an undecided "not rooted" is passed on
// to okToDelete(true), while "rooted" always refuses.
bool COSInterfaceI::okToDeleteWithRR()
{
    if (externalCount_ != 0)
        return false;
    bool undecided = false;
    const bool rooted = fRoot ? vqIsRooted(fRoot, &undecided) : rootMark_;
    if (!rooted)
        return undecided ? okToDelete(true) : true;
    // The parent and cycle checks still run for what they clear; their answer is dropped.
    if (undecided)
        (void)okToDelete(true);
    return false;
}

// Root records. An object without a record has no parent record and is rooted to no array,
// so its mark alone says whether it is rooted; the removals have nothing to undo.

RootRecordPtr COSInterfaceI::makeRootRecord()
{
    if (!fRoot) {
        // The record is stored only after the mark is applied, so whoever finds fRoot set finds it
        // in step with the mark. Later changes reach both through setRootState.
        RootRecordPtr record = vqCreateRootRecord();
        if (rootMark_)
            vqSetIsRoot(record, true);
        fRoot = record;
    }
    return fRoot;
}

RootRecordPtr COSInterfaceI::getRootRecord()
{
    return translateOutOfMemory([this] { return makeRootRecord(); });
}

// No record is made for this, so taking or giving back the first or last external reference needs
// no memory. The mark is kept even when a record exists.
void COSInterfaceI::setRootState(bool isRoot)
{
    rootMark_ = isRoot;
    if (fRoot)
        vqSetIsRoot(fRoot, isRoot);
}

bool COSInterfaceI::isRooted()
{
    if (!fRoot)
        return rootMark_;
    // The library's "undecided" answer is dropped here; callers that must act on it use
    // okToDeleteWithRR.
    bool flag = false;
    return vqIsRooted(fRoot, &flag);
}

// A null array is ignored before a record is made for it.
void COSInterfaceI::rootToArray(vqArray_tag* array)
{
    if (array)
        translateOutOfMemory([&] { vqParentRootToArray(makeRootRecord(), array); });
}
void COSInterfaceI::rootArrayToMe(vqArray_tag* array)
{
    if (array)
        vqParentArrayToRoot(array, makeRootRecord());
}

void COSInterfaceI::unrootFromArray(vqArray_tag* array)
{
    vqUnparentRootFromArray(fRoot, array);
}

} // namespace tesk

void teskCountFeature(int, vqArray_tag** plhs, int, vqArray_tag**)
{
    // Without an output list nothing is made. A 32-bit count fits a double exactly, so the caller
    // reads the true number.
    if (plhs) {
        plhs[0] = vqCreateDoubleMatrix(1, 1, vqReal);
        *static_cast<double*>(vqGetData(plhs[0]))
            = static_cast<double>(tesk::COSInterfaceI::getLiveObjectCount());
    }
}
