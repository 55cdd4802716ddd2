// COSInterfaceI: the object instance, with its counts, state word, root record and class.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include <tesk/COSInterface.h>
#include <tesk/COSIterator.h>
#include <tesk/COSNameID.h>
#include <tesk/MemberAccess.h>
#include <vq/vqRootRecord.h>

#include "classes/Forward.h"
#include "foundation/Assert.h"
#include "foundation/Forward.h"
#include "objects/Forward.h"
#include "objects/RefManager.h"

struct vqArray_tag;

namespace tesk {

template <typename K, typename V>
class Hashtable;

/// Every object of the class system: instances of user classes, class, package,
/// member and meta objects. This is the layout without links; the layouts of
/// the class objects derive from it and add links, data blocks and the handle
/// flag of value objects. An object owns its root record; its class, the links
/// and the data blocks are not owned. Objects are freed by the release that
/// makes their deletion test pass, never later.
class COSInterfaceI : public COSInterface, public RefManager {
public:
    using ListenerTable = tesk::ListenerTable;
    using DynamicPropertyTable = Hashtable<COSNameID, COSInterfacePtr>;

    /// Life states, bits 3-4 of the state word.
    enum LifeState : std::uint16_t { kNew = 0, kConstructed = 1, kBeingDestroyed = 2, kDestroyed = 3 };
    /// Layout kinds, bits 6-9 of the state word. The tree-leaf and the tree
    /// layouts both keep tree links; no layout has kind 2.
    enum LayoutKind : std::uint16_t { kNoLinks = 0, kListLinks = 1, kTreeLinks = 3, kCustomLinks = 4 };

    /// The temporary count saturates here (12 bits).
    static constexpr std::uint16_t kMaxTemporaryCount = 0x0FFF;

    /// The instance behind an object interface; null for another implementation. The answer
    /// follows from the object's type alone, so the type the cast last found to be an instance
    /// is answered without the cast.
    static COSInterfaceI* from(COSInterface* object)
    {
        if (object && &typeid(*object) == lastInstanceType_.load(std::memory_order_relaxed))
            return static_cast<COSInterfaceI*>(object);
        return castToInstance(object);
    }
    /// Marks the object allocated when it is an instance; another implementation
    /// keeps no such state.
    static void markAllocated(COSInterface* object)
    {
        if (COSInterfaceI* instance = from(object))
            instance->setAllocated(true);
    }

    COSInterfaceI(const COSInterfaceI&) = delete;
    COSInterfaceI& operator=(const COSInterfaceI&) = delete;

    explicit COSInterfaceI(COSClassI* cls);
    ~COSInterfaceI() override;

    /// Zero-filled memory from the utilities allocator; COSOutOfMemoryException
    /// when there is none. The multi-block layouts ask for more than their size
    /// and keep their block slots behind the object.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    // COSInterface: links of the layout without links are all null; the
    // visible forms walk the plain links of whatever layout answers them.
    COSInterfacePtr getUp() override;
    COSInterfacePtr getDown() override;
    COSInterfacePtr getFirstDown() override;
    COSInterfacePtr getLastDown() override;
    COSInterfacePtr getLeft() override;
    COSInterfacePtr getRight() override;
    COSInterfacePtr getVisibleUp(bool flag) override;
    COSInterfacePtr getVisibleDown(bool flag) override;
    COSInterfacePtr getVisibleFirstDown(bool flag) override;
    COSInterfacePtr getVisibleLastDown(bool flag) override;
    COSInterfacePtr getVisibleLeft(bool flag) override;
    COSInterfacePtr getVisibleRight(bool flag) override;

    /// Always true here; only the value-object layouts keep a handle flag.
    bool isHandle() const override;
    // Final and inline: the end of life asks both on every destruction.
    bool isAllocated() const final { return (state_ & kAllocatedBit) != 0; }
    bool isConstructed() const override;
    bool isBeingDestroyed() const final
    {
        const LifeState state = getLifeState();
        return state == kBeingDestroyed || state == kDestroyed;
    }
    bool isDestroyed() const final;
    bool isUserVisible() const override;
    void acquireLock() override;
    bool isLocked() const override;
    void releaseLock() override;

    /// The layout without links takes no children.
    void addChild(const COSClient* client, COSInterfacePtr child) override;
    void addChildRightOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) override;
    void addChildLeftOf(const COSClient* client, COSInterfacePtr child, COSInterfacePtr sibling) override;
    void removeChild(const COSClient* client, COSInterfacePtr child) override;

    /// Get and set check the client's access first (a null client is the public client):
    /// GetDeniedMsgException or SetDeniedMsgException, with nothing read, stored or sent.
    /// An object without a class (a destroyed one) and a property object that describes no
    /// property raise InvalidHandleMsgException.
    COSValue get(const COSClient* client, const COSInterfacePtr& property) override;
    void set(const COSClient* client, const COSInterfacePtr& property, COSValue value) override;
    /// Gives a value from get back to the property and sends PostGet when it is observable.
    void release(const COSClient* client, const COSInterfacePtr& property, COSValue value) override;

    /// Nobody hears an event while the object has no listener table.
    void send(const COSClient* client, COSNameID event, COSEventData* data) override;
    void sendPreSet(COSNameID property) override;
    void sendPostSet(COSNameID property) override;
    void sendPreGet(COSNameID property) override;
    void sendPostGet(COSNameID property) override;

    COSInterfacePtr copy(const COSClient* client) override;
    /// Final, so that the class object may initialise and activate its new instances directly.
    void init() final;
    void reset() override;
    void destroy(const COSClient* client) override;
    bool isOkToDestroy(const COSClient* client) override;

    COSIterator getDynamicProperties() override;
    COSInterfacePtr getDynamicProperty(COSNameID name) override;
    COSInterfacePtr getProperty(COSNameID name) override;
    COSClass* getClass() override;
    /// The layout without data blocks keeps none.
    void* getData(COSNameID classID) override;
    void setData(COSNameID classID, void* data) override;

    void getReference() override;
    void releaseReference() override;
    void getInternalReference() override;
    void releaseInternalReference() override;
    void internalToExternal() override;
    void externalToInternal() override;

    /// Makes a meta.DynamicProperty object for the description and enters it under the
    /// description's name; the object then carries the description as its data.
    /// DuplicatePropMsgException when the object has a property of that name already, and
    /// InvalidHandleMsgException once the object is destroyed; nothing changes then.
    void addDynamicProperty(COSPropInfo* description) override;
    /// Gives the property object back and sends PropertyRemoved, also for a name the object
    /// has no dynamic property of.
    void removeDynamicProperty(COSNameID name) override;

    void rootToArray(vqArray_tag* array) override;
    void unrootFromArray(vqArray_tag* array) override;
    void rootArrayToMe(vqArray_tag* array) override;

    // Added by the instance, in this order.
    bool isThereAnExternalParent() final;
    bool isThereAParent() final;
    RefManager* getParentRef() final;
    [[nodiscard]] COSCycleInfo* createCycleInfo() override;
    /// First stage of destruction when not destroyed yet; frees the memory
    /// once destroyed and unreferenced.
    void destroyRef() final;
    virtual void setLeft(COSInterfaceI* sibling);
    virtual void setRight(COSInterfaceI* sibling);
    /// Stores the up link and moves the parent of the root record.
    virtual void setUp(COSInterfaceI* parent);
    /// Does nothing here; only the value-object layouts keep a handle flag.
    virtual void setHandle(bool handle);
    void activate() final;
    virtual void removeChildDirect(COSInterfacePtr child);
    /// Copies the other instance's values through the class, then activates.
    virtual void copyFrom(COSInterface* source);
    /// The slot holding the block pointer of the class, or null.
    virtual void** getDataAddress(COSNameID classID);
    /// The slot of the one block of a single-block layout, whichever class owns it; null for
    /// the other layouts. Lets the class object reach its own block without a name.
    virtual void** getSingleBlockSlot();
    void setRootState(bool isRoot) final;
    bool okToDeleteWithRR() final;
    bool isRooted() final;

    // Not virtual.
    /// Enters a property object that exists already under its description's name and makes
    /// this object the owner; refused as addDynamicProperty refuses.
    void addExistingDynamicProperty(COSInterfacePtr property);
    /// Null until the first dynamic property is added.
    const DynamicPropertyTable* getDynamicPropertyTable() const { return dynamicProperties_; }
    /// Raises the temporary count as getReference would, without a reference.
    void addTempExternalRef();
    /// The class is forgotten and the object counts as destroyed.
    void makeDeleted();
    /// Hands the listener table over to the caller, who owns it from now on.
    ListenerTable* stealListenerTable();
    /// Makes the node the head of the (source, event) chain, creating the table when
    /// there is none. A destroyed object takes no listeners. The source is borrowed.
    void addListener(ListenerNode* node, COSInterface* source, const COSNameID& eventName);
    /// Takes the node out of its chain; the table goes when it empties.
    void removeListener(ListenerNode* node, COSInterface* source, const COSNameID& eventName);
    /// Replaces the table, destroying the old one with every node still in it.
    void setListenerTable(ListenerTable* table);
    ListenerTable* getListenerTable() const { return listenerTable_; }
    /// Sends an event raised outside the class system from this object. The event data
    /// must be the library's own; it is left without user data.
    void notifyExternalEvent(COSNameID eventName, COSEventData* data, vqArray_tag* userData);
    /// The first stage of destruction, run at most once (later calls return).
    void destroyUnconditional();
    /// Destroys every descendant, leaves first.
    void destroyTree(const COSClient* client);
    /// Reads the property without access checks; a null client stands for the current one
    /// where a custom meta class asks who reads.
    COSValue igetDirect(const COSClient* client, COSInterface* property);
    /// Writes the property without access checks.
    void isetDirect(const COSClient* client, COSInterface* property, COSValue value);
    /// The read without a custom meta class: the get events and the value.
    COSValue igetDirectInternal(COSInterface* property);
    /// The AbortSet test, the set events around the store, and the store.
    void isetDirectInternal(COSInterface* property, COSValue value);
    /// The read without a custom meta class, for the property's description: PreGet when
    /// the property is observable, then the value.
    COSValue readProperty(COSPropInfo* description, COSInterface* property);
    /// readProperty for a description of exactly the generic kind.
    COSValue readProperty(COSGenericPropI* description, COSInterface* property);
    /// Raises InvalidHandle when the object was destroyed, by a listener of the access under way.
    void refuseIfDestroyedMeanwhile() const;
    /// Send the property event for the property object to the object's listeners; the
    /// caller keeps the property alive.
    void notifyPreSet(COSInterface* property);
    void notifyPostSet(COSInterface* property);
    void notifyPreGet(COSInterface* property);
    void notifyPostGet(COSInterface* property);
    void notifyChildAdded(COSInterfacePtr child, COSInterfacePtr other);
    void notifyChildRemoved(COSInterfacePtr child, COSInterfacePtr other);
    /// Prints the subtree, one line per object, children two blanks deeper.
    void dumpTree(int indent);
    /// Prints the counts and the root record of the object, then the arrays
    /// its properties hold.
    void dumpLifecycleState(const char* caption);

    /// The links without taking references, null where the layout has none:
    /// the deletion test, the parent walks and the tree operations must not
    /// count the objects they only look at.
    virtual COSInterfaceI* getUpLink();
    virtual COSInterfaceI* getFirstDownLink();
    virtual COSInterfaceI* getLeftLink();
    virtual COSInterfaceI* getRightLink();

    /// Set by the class object once the instance data is allocated.
    void setAllocated(bool allocated)
    {
        state_ = static_cast<std::uint16_t>(allocated ? state_ | kAllocatedBit : state_ & ~kAllocatedBit);
    }
    COSClassI* getClassI() const { return class_; }
    LifeState getLifeState() const { return static_cast<LifeState>((state_ >> kLifeShift) & 3u); }
    LayoutKind getLayoutKind() const { return static_cast<LayoutKind>((state_ >> kKindShift) & 0xFu); }
    std::uint16_t getStateWord() const { return state_; }

    // The reference state, read by cycle detection and the dumps.
    std::int32_t getInternalCount() const { return internalCount_; }
    std::int32_t getExternalCount() const { return externalCount_; }
    std::int16_t getRootcyc() const { return rootcyc; }
    void setRootcyc(std::int16_t value) { rootcyc = value; }
    std::uint16_t getTemporaryCount() const { return tempWord_ & kTempCountMask; }
    bool hasDeletionHold() const { return (tempWord_ & kDeletionHoldBit) != 0; }
    void setDeletionHold(bool hold);
    bool hasFirstPassMark() const { return (tempWord_ & kFirstPassMarkBit) != 0; }
    bool usesCycleDetection() const { return fUseCycleDet != 0; }
    /// The object's root record, made now when the object has none yet (COSOutOfMemoryException
    /// when there is no memory for one).
    RootRecordPtr getRootRecord();
    /// The root record when one was made, else null: nothing has linked the object yet.
    RootRecordPtr findRootRecord() const { return fRoot; }

    /// Objects constructed and not yet destroyed in this process.
    static std::int32_t getLiveObjectCount();
    /// Moves whenever an object enters destruction: what goes with an object (the type behind
    /// a type's meta object) is still there while the count stands.
    static std::uint64_t getDestructionCount() { return destructionCount_; }
    /// Moves whenever an object's class, data blocks or parent link may change, and when an
    /// object goes: what follows from those alone is still so while the count stands.
    static std::uint64_t getStructureCount() { return structureCount_; }
    static void noteStructureChange() { ++structureCount_; }

    /// The zero-filled room the layout keeps behind the object for its class's data blocks,
    /// so that they need no allocation of their own; null when it kept none.
    unsigned char* getInlineRoom()
    {
        return inlineRoomBytes_ ? reinterpret_cast<unsigned char*>(this) + inlineRoomOffset_ : nullptr;
    }
    std::size_t getInlineRoomSize() const { return inlineRoomBytes_; }
    /// Marks the room handed out; answers whether it was still untouched (so zero) before.
    bool markInlineRoomUsed() { return !std::exchange(inlineRoomUsed_, true); }
    /// Set once by the layout factory that made the room, at that many bytes from this object.
    void setInlineRoom(std::size_t offset, std::size_t bytes);

protected:
    static constexpr std::uint16_t kHandleBit = 1u << 0;
    static constexpr std::uint16_t kLockedBit = 1u << 1;
    static constexpr std::uint16_t kAllocatedBit = 1u << 2;
    static constexpr unsigned kLifeShift = 3;
    static constexpr std::uint16_t kUserVisibleBit = 1u << 5;
    static constexpr unsigned kKindShift = 6;
    static constexpr std::uint16_t kTempCountMask = 0x0FFF;
    static constexpr std::uint16_t kDeletionHoldBit = 1u << 12;
    static constexpr std::uint16_t kFirstPassMarkBit = 1u << 13;
    static constexpr std::uint16_t kSecondPassMarkBit = 1u << 14;
    static constexpr std::uint16_t kUnusedStateBits = 0xFC00;

    void setLifeState(LifeState state)
    {
        TESK_ASSERT(state <= kDestroyed, "the life state has two bits");
        state_ = static_cast<std::uint16_t>((state_ & ~(3u << kLifeShift)) | (unsigned(state) << kLifeShift));
        TESK_ASSERT((state_ & kUnusedStateBits) == 0, "bits 10-15 of the state word stay clear");
        if (state >= kBeingDestroyed)
            ++destructionCount_;
    }
    void setLayoutKind(LayoutKind kind);
    bool handleBit() const { return (state_ & kHandleBit) != 0; }
    void setHandleBit(bool handle);
    /// Objects are made user visible; a layout may hide one from the visible links.
    void setUserVisibleBit(bool visible);
    void setClassI(COSClassI* cls)
    {
        class_ = cls;
        noteStructureChange();
    }
    /// The root record follows the up link: it leaves the old parent's record
    /// and joins the new one's.
    void moveRootParent(COSInterfaceI* oldParent, COSInterfaceI* newParent);
    /// The connect access of the class for the client (objects without a
    /// class let everyone connect); a null client is the public client.
    bool mayConnect(const COSClient* client);

private:
    /// Whether this object sends child events at all: not once destroyed, never without a class.
    bool sendsChildEvents() const;
    /// Sends a child event from this object for the child.
    void sendChildEvent(COSNameID event, const COSInterfacePtr& child);
    /// igetDirect and isetDirect for a caller that has the property's description already
    /// (null: it is looked up where the road without a custom meta class needs it).
    COSValue igetDirect(const COSClient* client, COSInterface* property, COSPropInfo* description);
    void isetDirect(
        const COSClient* client, COSInterface* property, COSValue value, COSPropInfo* description);
    /// isetDirectInternal for the property's description.
    void writeProperty(COSPropInfo* description, COSInterface* property, COSValue value);
    /// Walks one plain link at a time until a user-visible object or null.
    COSInterfacePtr firstVisible(COSInterfacePtr (COSInterface::*link)());
    static COSInterfaceI* fromRefManager(RefManager* part) { return static_cast<COSInterfaceI*>(part); }
    /// Sends a property event for the property object; nothing is built unless someone
    /// listens to that event of that property here.
    template <COSNameID (*Event)()>
    void sendPropertyEvent(COSInterface* property);
    /// The same once the object has a listener table.
    template <COSNameID (*Event)()>
    void sendWatchedPropertyEvent(COSInterface* property);
    /// The chain of the listeners to the source's event; null when nobody listens.
    ListenerNode* listenersOf(COSInterface* source, const COSNameID& event) const;
    /// Frees the table and its nodes without calling anyone back: the object is being freed.
    void releaseListenerTableUnnotified();
    /// Tells the source's event description that a listener came or went.
    static void notifyEventDescription(COSInterface* source, const COSNameID& eventName, bool added);
    void releaseAfterFailedDestruction() noexcept;
    /// Refuses to add a dynamic property of the name: the object is destroyed, or has a
    /// property of that name.
    void refuseDynamicPropertyName(const COSNameID& name);
    /// Enters the property object that make gives under the name, in the table (made now when
    /// there is none). The entry is made first, so that nothing fails once the object exists;
    /// when make raises, the entry and a table made for it go again.
    template <typename Make>
    void enterDynamicProperty(const COSNameID& name, Make&& make);
    /// Whether this object's end of life runs no code: its class's is quiet, and the object has
    /// no listeners, parent, children or dynamic properties.
    bool hasQuietEndOfLife();
    /// destroyUnconditional, told whether the end of life is quiet.
    void endLife(bool quiet);
    void endQuietly();
    void raiseTemporaryCount();
    void lowerTemporaryCount();
    [[noreturn]] void countBelowZero(const char* operation, const char* count) const;
    /// The dump's step for the properties whose values are arrays, numbered from 0.
    void dumpPropertyArrays(const char* caption);
    /// The record, made on first need with the root mark applied; the array library's
    /// out-of-memory error when there is no memory for it.
    RootRecordPtr makeRootRecord();

    std::int32_t internalCount_;
    std::int32_t externalCount_;
    std::int16_t rootcyc;
    std::uint16_t tempWord_;
    std::uint8_t fUseCycleDet;
    /// Whether the language holds the object, kept here while it has no root record: most
    /// objects are never linked to a parent or an array and never need one.
    bool rootMark_ = false;
    bool inlineRoomUsed_ = false;
    COSClassI* class_;
    ListenerTable* listenerTable_;
    DynamicPropertyTable* dynamicProperties_;
    RootRecordPtr fRoot = nullptr;
    std::uint16_t state_;
    std::uint16_t inlineRoomOffset_ = 0;
    std::uint32_t inlineRoomBytes_ = 0;

    static std::uint64_t destructionCount_;
    static inline std::uint64_t structureCount_ = 0;
    /// The type of the last object from() found to be an instance.
    static inline std::atomic<const std::type_info*> lastInstanceType_ { nullptr };
    static COSInterfaceI* castToInstance(COSInterface* object);

    friend class COSCycleInfo;
    friend class RefManager;
};

} // namespace tesk

/// The exported forms of setListenerTable and stealListenerTable.
void omSetListenerList(tesk::COSInterfacePtr object, void* table);
void* omStealListenerList(tesk::COSInterfacePtr object);

/// The query of the "teskcount" feature: the live-object count as a double scalar in the
/// first output.
void teskCountFeature(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs);
