// COSInterface: the abstract interface of every object of the class system.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSValue.h>
#include <tesk/Export.h>
#include <tesk/MemberAccess.h>

struct vqArray_tag;

namespace tesk {

class COSClass;
class COSClient;
class COSEventData;
class COSIterator;
class COSNameID;
class COSPropInfo;

/// What every object answers: tree links, life state, property access,
/// events, dynamic properties, its class and data, and its reference counts.
/// Instances, classes, packages and member meta objects all implement it
/// (COSInterfaceI and its layouts); it carries no data of its own.
class TESK_API COSInterface {
public:
    COSInterface() = default;
    COSInterface(const COSInterface&) = delete;
    COSInterface& operator=(const COSInterface&) = delete;
    virtual ~COSInterface() = default;

    // Tree links: counted pointers, null when there is no such neighbour.
    virtual COSInterfacePtr getUp() = 0;
    virtual COSInterfacePtr getDown() = 0;
    virtual COSInterfacePtr getFirstDown() = 0;
    virtual COSInterfacePtr getLastDown() = 0;
    virtual COSInterfacePtr getLeft() = 0;
    virtual COSInterfacePtr getRight() = 0;
    // The same links, passing over objects that are not user-visible.
    virtual COSInterfacePtr getVisibleUp(bool flag) = 0;
    virtual COSInterfacePtr getVisibleDown(bool flag) = 0;
    virtual COSInterfacePtr getVisibleFirstDown(bool flag) = 0;
    virtual COSInterfacePtr getVisibleLastDown(bool flag) = 0;
    virtual COSInterfacePtr getVisibleLeft(bool flag) = 0;
    virtual COSInterfacePtr getVisibleRight(bool flag) = 0;

    // State.
    virtual bool isHandle() const = 0;
    virtual bool isAllocated() const = 0;
    virtual bool isConstructed() const = 0;
    /// True once destruction has begun (being destroyed or destroyed).
    virtual bool isBeingDestroyed() const = 0;
    virtual bool isDestroyed() const = 0;
    virtual bool isUserVisible() const = 0;
    /// A flag, not a mutual-exclusion lock: a second acquire raises.
    virtual void acquireLock() = 0;
    virtual bool isLocked() const = 0;
    virtual void releaseLock() = 0;

    // Children, on behalf of the acting client.
    virtual void addChild(const COSClient* client, COSInterfacePtr child) = 0;
    virtual void addChildRightOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) = 0;
    virtual void addChildLeftOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) = 0;
    virtual void removeChild(const COSClient* client, COSInterfacePtr child) = 0;

    // Property values; a value read with get is given back with release. The caller's
    // pointer holds the property for the call: the object takes no reference of its own.
    virtual COSValue get(const COSClient* client, const COSInterfacePtr& property) = 0;
    virtual void set(const COSClient* client, const COSInterfacePtr& property, COSValue value) = 0;
    virtual void release(const COSClient* client, const COSInterfacePtr& property, COSValue value) = 0;

    // Events.
    virtual void send(const COSClient* client, COSNameID event, COSEventData* data) = 0;
    virtual void sendPreSet(COSNameID property) = 0;
    virtual void sendPostSet(COSNameID property) = 0;
    virtual void sendPreGet(COSNameID property) = 0;
    virtual void sendPostGet(COSNameID property) = 0;

    // Life.
    /// A new instance of the same class holding this object's values; null
    /// for an object without a class.
    virtual COSInterfacePtr copy(const COSClient* client) = 0;
    /// Applies the class's property defaults to a new instance.
    virtual void init() = 0;
    /// Sets every resettable property back to its factory default.
    virtual void reset() = 0;
    /// Destroys the object now when its class lets the client do so.
    virtual void destroy(const COSClient* client) = 0;
    virtual bool isOkToDestroy(const COSClient* client) = 0;

    // Properties and data.
    virtual COSIterator getDynamicProperties() = 0;
    virtual COSInterfacePtr getDynamicProperty(COSNameID name) = 0;
    /// The class's property of that name, else the dynamic property, else null.
    virtual COSInterfacePtr getProperty(COSNameID name) = 0;
    virtual COSClass* getClass() = 0;
    /// The data the object keeps for the named class of its chain; null when none.
    virtual void* getData(COSNameID classID) = 0;
    virtual void setData(COSNameID classID, void* data) = 0;

    // Reference counts. A release that leaves the object unreferenced
    // destroys it under the rules of its layout.
    virtual void getReference() = 0;
    virtual void releaseReference() = 0;
    virtual void getInternalReference() = 0;
    virtual void releaseInternalReference() = 0;
    virtual void internalToExternal() = 0;
    virtual void externalToInternal() = 0;

    // Dynamic properties.
    virtual void addDynamicProperty(COSPropInfo* description) = 0;
    virtual void removeDynamicProperty(COSNameID name) = 0;

    // Rooting in the array library's root records.
    virtual void rootToArray(vqArray_tag* array) = 0;
    virtual void unrootFromArray(vqArray_tag* array) = 0;
    virtual void rootArrayToMe(vqArray_tag* array) = 0;

    /// Moves a new object to constructed; other life states are kept.
    /// Callers that hold only this interface (the elements of a constructed
    /// object array) reach it here.
    virtual void activate() = 0;

    // The events every object can raise without its class declaring them;
    // each call hands out a new handle on the interned name.
    static COSNameID getPreGetEvent();
    static COSNameID getPostGetEvent();
    static COSNameID getPreSetEvent();
    static COSNameID getPostSetEvent();
    static COSNameID getObjectChildAddedEvent();
    static COSNameID getObjectChildRemovedEvent();
    static COSNameID getObjectBeingDestroyedEvent();
    /// PreGet, PostGet, PreSet or PostSet, by identity of the name.
    static bool isValidPropertyEvent(COSNameID name);
    /// ObjectBeingDestroyed for every connectivity; the child events only for
    /// leaf (2) and tree (3) connectivity.
    static bool isValidObjectEvent(COSNameID name, COSConnectivity connectivity);
};

// COSInterfacePtr's counting, now that the object's interface is complete.

inline void COSInterfacePtr::takeReference(COSInterface* object, COSReferenceType type)
{
    if (type == kInternalReference)
        object->getInternalReference();
    else
        object->getReference();
}

inline void COSInterfacePtr::giveBackReference(COSInterface* object, COSReferenceType type)
{
    if (type == kInternalReference)
        object->releaseInternalReference();
    else
        object->releaseReference();
}

inline COSInterfacePtr::COSInterfacePtr(COSInterface* object, COSReferenceType type)
{
    assert((reinterpret_cast<std::uintptr_t>(object) & kTagBit) == 0 && "objects are two-byte aligned");
    if (object)
        takeReference(object, type);
    word_ = reinterpret_cast<std::uintptr_t>(object) | (static_cast<std::uintptr_t>(type) & kTagBit);
}

inline COSInterfacePtr::~COSInterfacePtr()
{
    COSInterface* held = object();
    if (!held)
        return;
    // A destructor that throws cannot live in containers or in classes with
    // virtual destructors, so an error of the release (a failing delete
    // method, a listener of the destruction) stops here; code that must see
    // it gives the reference back with release() instead.
    try {
        giveBackReference(held, getReferenceType());
    } catch (...) {
    }
}

inline void COSInterfacePtr::giveBackWord(std::uintptr_t word)
{
    if (COSInterface* previous = reinterpret_cast<COSInterface*>(word & ~kTagBit))
        giveBackReference(previous, static_cast<COSReferenceType>(word & kTagBit));
}

// The assignments store the new word before the old reference goes back, so
// that a destruction the release starts never sees this pointer half done.

inline COSInterfacePtr& COSInterfacePtr::operator=(COSInterface* other)
{
    if (other)
        other->getReference();
    std::uintptr_t old = word_;
    word_ = reinterpret_cast<std::uintptr_t>(other);
    giveBackWord(old);
    return *this;
}

inline COSInterfacePtr& COSInterfacePtr::operator=(const COSInterfacePtr& other)
{
    std::uintptr_t incoming = other.word_;
    if (COSInterface* target = other.object())
        takeReference(target, other.getReferenceType());
    std::uintptr_t old = word_;
    word_ = incoming;
    giveBackWord(old);
    return *this;
}

inline COSInterfacePtr& COSInterfacePtr::operator=(COSInterfacePtr&& other)
{
    if (this != &other) {
        std::uintptr_t old = word_;
        word_ = other.word_;
        other.word_ = 0;
        giveBackWord(old);
    }
    return *this;
}

inline void COSInterfacePtr::setReferenceType(COSReferenceType type)
{
    COSInterface* held = object();
    if (!held || type == getReferenceType())
        return;
    word_ = reinterpret_cast<std::uintptr_t>(held) | (static_cast<std::uintptr_t>(type) & kTagBit);
    if (type == kInternalReference)
        held->externalToInternal();
    else
        held->internalToExternal();
}

inline void COSInterfacePtr::release()
{
    std::uintptr_t old = word_;
    word_ = 0;
    giveBackWord(old);
}

} // namespace tesk
