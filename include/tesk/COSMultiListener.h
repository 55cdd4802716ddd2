// COSMultiListener: one listener kept attached to every (container, source) pair of two
// object lists for one event, with the lists also kept as cell arrays for display.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <tesk/COSClient.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSListener.h>
#include <tesk/COSNameID.h>
#include <tesk/Export.h>
#include <tesk/ZeroFilledNew.h>

struct vqArray_tag;

namespace tesk {

class COSInterface;

/// The operation behind listener objects; `execute` is the deriving class's. It owns its
/// listener's attachments through the listener, which owns it in turn: `destroy` is the
/// way to end it. While enabled, the listener has one node per (container, source) pair.
class TESK_API COSMultiListener : public COSListenerOp, public ZeroFilledNew {
public:
    /// A new operation of the deriving class T with its listener; on failure nothing is left.
    template <class T, class... Args>
    [[nodiscard]] static T* create(Args&&... args)
    {
        T* op = new T(std::forward<Args>(args)...);
        // The listener owns the operation from here on, and frees it when it cannot be made.
        static_cast<COSMultiListener*>(op)->listener_ = COSListener::createListener(op);
        return op;
    }

    /// Destroys the kept arrays; the listener is not touched (it is what deletes this).
    ~COSMultiListener() override;

    /// The kept n-by-1 cell arrays, not copies; null until first set.
    vqArray_tag* getSources() const { return sourcesArray_; }
    vqArray_tag* getContainers() const { return containersArray_; }
    /// Null while no event name is set.
    const char* getEventName() const;
    void setEventName(const char* name);

    /// The array setters take an object array or a cell array of them, cells in cells
    /// flattened in linear order; anything else raises NotHandleCell.
    void setSourcesAndContainers(vqArray_tag* objects);
    void setContainers(vqArray_tag* objects);
    /// With separate containers off, sets the containers to the same objects.
    void setSources(vqArray_tag* objects);
    /// The list setters raise InvalidHandle at the first object that is not a handle.
    void setContainers(const std::vector<COSInterface*>& objects);
    void setSources(const std::vector<COSInterface*>& objects);
    /// Detaches the object's pairs and drops its first occurrence from the list.
    void removeSource(const COSInterfacePtr& source);
    void removeContainer(const COSInterfacePtr& container);

    bool isEnabled() const { return enabled_; }
    /// Enabling again attaches without a new listen-access check.
    void setEnabled(bool enabled);
    int getRecursionLimit() const;
    void setRecursionLimit(int limit);
    bool isRecursive() const;
    void setRecursive(bool recursive);
    /// When false, setting the sources from an array sets the containers too.
    void setSeparateContainers(bool separate) { separateContainers_ = separate; }
    bool hasSeparateContainers() const { return separateContainers_; }

    /// Keeps a copy of the caller whose listen access later checks judge; null keeps none,
    /// and then only public listen access passes. A copy is never a constructor client.
    void setClient(const COSClient* client);
    const COSClient* getClient() const { return client_ ? &*client_ : nullptr; }
    COSListener* getListener() const { return listener_; }

    /// Raises invalidEvent when a source's class neither declares the event nor has it as a
    /// standard event, and, with checkAccess, ListenRestricted when the client may not listen.
    void checkEvent(bool checkAccess) const;
    /// Attaches every pair (checking the event first) or detaches them. An attach that
    /// raises part way detaches the pairs attached before the error passes on.
    void addOrRemoveListeners(bool add, bool checkAccess);
    /// Detaches, then destroys the listener, which deletes this now or when the
    /// notification running it ends.
    void destroy();

protected:
    COSMultiListener() = default;
    /// Destroys and forgets the kept cell arrays, for a deriving listener whose lists are not
    /// shown: their references would keep the objects from going.
    void dropKeptArrays();

private:
    void rebuildArray(vqArray_tag*& kept, const std::vector<COSInterface*>& objects);
    void updateSourcesArray() { rebuildArray(sourcesArray_, sources_); }
    void updateContainersArray() { rebuildArray(containersArray_, containers_); }
    void detachFrom(COSInterface* container, COSInterface* source);
    /// The list setters' common steps.
    void replaceList(
        std::vector<COSInterface*>& list, vqArray_tag*& kept, const std::vector<COSInterface*>& objects);

    std::vector<COSInterface*> containers_;
    std::vector<COSInterface*> sources_;
    COSNameID eventName_;
    COSListener* listener_ = nullptr;
    vqArray_tag* sourcesArray_ = nullptr;
    vqArray_tag* containersArray_ = nullptr;
    bool enabled_ = true;
    bool separateContainers_ = true;
    std::optional<COSClient> client_;
};

} // namespace tesk
