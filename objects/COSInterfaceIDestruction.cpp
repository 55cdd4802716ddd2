// The end of an object's life: destroy, destroyRef, destroyUnconditional and destroyTree.
#include <optional>
#include <utility>

#include <tesk/COSClient.h>
#include <tesk/Hashtable.h>

#include "classes/COSClassI.h"
#include "foundation/FirstError.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

// The walks of destroyTree go along the plain links and gather nothing: a destruction that
// ran out of memory half-way would keep the subtree for ever.

// The first childless object at or below the node.
COSInterfacePtr firstLeaf(COSInterfacePtr node)
{
    while (COSInterfacePtr down = node->getFirstDown())
        node = std::move(down);
    return node;
}

// The childless object after the leaf in pre-order, below top: the first leaf of the nearest
// right sibling of the leaf or of one of its ancestors. Found before the leaf goes, since going
// unlinks it; a parent the leaf leaves childless comes only in the next walk.
COSInterfacePtr nextLeaf(COSInterfacePtr node, const COSInterface* top)
{
    for (; node && static_cast<const COSInterface*>(node) != top; node = node->getUp()) {
        if (COSInterfacePtr right = node->getRight())
            return firstLeaf(std::move(right));
    }
    return nullptr;
}

// The removal that destroyTree has just announced, while the child is destroyed. Unlinking
// the child is then left to destroyTree, which keeps the parent from announcing it again.
struct AnnouncedRemoval {
    const COSInterfaceI* child = nullptr;
    const COSInterfaceI* parent = nullptr;
};
AnnouncedRemoval gAnnounced;

} // namespace

// Gives back the temporary reference of destroy or destroyRef after the first stage failed. The
// object is destroyed by then, so the release may free it; a second error raised on the way
// is dropped in favour of the first.
void COSInterfaceI::releaseAfterFailedDestruction() noexcept
{
    try {
        releaseReference();
    } catch (...) {
    }
}

// destroy and destroyRef give their reference back in a catch block rather than an OnFailure
// guard: the guard asks the runtime twice for the exceptions in flight, on every destruction.

bool COSInterfaceI::hasQuietEndOfLife()
{
    return class_ && !listenerTable_ && !dynamicProperties_ && !getUpLink() && !getFirstDown()
        && class_->hasQuietEndOfLife();
}

void COSInterfaceI::destroy(const COSClient* client)
{
    // Held by the caller, an object whose end of life runs no code outlives it without a
    // reference of its own, which would only come and go (a saturated temporary count would not
    // come back, so it takes the long way).
    if (externalCount_ > 0 && getTemporaryCount() < kMaxTemporaryCount && hasQuietEndOfLife()) {
        // endLife(true), without the calls: a quiet end's definition is the generic one, whose
        // deletion test always agrees.
        if (!isBeingDestroyed())
            endQuietly();
        return;
    }
    getReference();
    try {
        if (isOkToDestroy(client))
            destroyUnconditional();
    } catch (...) {
        releaseAfterFailedDestruction();
        throw;
    }
    releaseReference();
}

void COSInterfaceI::destroyRef()
{
    switch (getLifeState()) {
    case kDestroyed:
        if (externalCount_ == 0 && internalCount_ == 0)
            delete this;
        return;
    case kBeingDestroyed:
        // A reference given back while the first stage runs: the stage ends under the
        // reference of whoever started it, and that release frees the object. Starting
        // again here would only come back here.
        return;
    default:
        getReference();
        try {
            destroyUnconditional();
        } catch (...) {
            releaseAfterFailedDestruction();
            throw;
        }
        releaseReference();
        return;
    }
}

// The steps of an end of life run one after another whatever they raise: an object half
// destroyed would keep its class, data and links for ever.

void COSInterfaceI::destroyUnconditional()
{
    if (!isBeingDestroyed())
        endLife(hasQuietEndOfLife());
}

void COSInterfaceI::endLife(bool quiet)
{
    if (isBeingDestroyed())
        return;
    if (quiet) {
        endQuietly();
        return;
    }
    const bool wasConstructed = getLifeState() != kNew;
    setLifeState(kBeingDestroyed);
    // A class replaced in the table goes with its last instance; it must outlive this object's
    // listener nodes, whose sources may be its members, and the code the steps run. A quiet end
    // has neither, and nothing of the class is used once its blocks are given back.
    const COSInterfacePtr classHeld(class_ ? class_->getMetaObject() : nullptr);

    FirstError steps;
    {
        // Only listeners hear the announcement, so without a table it is not even built.
        std::optional<COSEventDataI> announcement;
        if (class_ && listenerTable_) {
            steps.run([&] {
                announcement.emplace(getObjectBeingDestroyedEvent(), this);
                send(class_->getClient(), announcement->getEventID(), &*announcement);
            });
        }
        if (class_)
            steps.run([&] { class_->notifyInstanceDestroyed(this); });
        // Only a subtree needs the public client; asking for it fetches the context.
        if (getFirstDown())
            steps.run([&] { destroyTree(COSGetPublicClient()); });
        if (class_ && wasConstructed)
            steps.run([&] { class_->runDestructors(this); });

        setLifeState(kDestroyed);
        if (class_) {
            if (isAllocated())
                steps.run([&] { class_->deallocateInstance(this); });
            class_ = nullptr;
        }

        setLifeState(kBeingDestroyed);
        COSInterfaceI* const parent = getUpLink();
        if (parent && !(gAnnounced.child == this && gAnnounced.parent == parent))
            steps.run([&] { parent->removeChildDirect(COSInterfacePtr(this)); });
        setLifeState(kDestroyed);

        DynamicPropertyTable* const table = std::exchange(dynamicProperties_, nullptr);
        if (table) {
            table->forEach([&](const COSNameID&, const COSInterfacePtr& property) {
                if (property)
                    steps.run([&] { property->destroy(COSGetPublicClient()); });
            });
        }
        if (listenerTable_)
            steps.run([&] { setListenerTable(nullptr); });
        // The table's references keep the property objects that listeners of this object may
        // name until those listeners are gone.
        delete table;
        // The announcement's reference on this object goes last.
    }
    steps.rethrow();
}

// The steps a quiet end of life has: nothing to announce, run or unlink, only the blocks to give
// back, with the life states passing as they do on the long road.
void COSInterfaceI::endQuietly()
{
    setLifeState(kBeingDestroyed);
    setLifeState(kDestroyed);
    const auto forgetClass = [this] {
        class_ = nullptr;
        setLifeState(kBeingDestroyed);
        setLifeState(kDestroyed);
    };
    if (isAllocated()) {
        try {
            class_->deallocateAllocated(this);
        } catch (...) {
            forgetClass();
            throw;
        }
    }
    forgetClass();
}

void COSInterfaceI::destroyTree(const COSClient* client)
{
    FirstError steps;
    while (COSInterfacePtr first = getFirstDown()) {
        bool unlinkedAny = false;
        for (COSInterfacePtr leaf = firstLeaf(std::move(first)), next; leaf; leaf = std::move(next)) {
            next = nextLeaf(leaf, this);
            auto* node = COSInterfaceI::from(leaf);
            if (!node || node->getFirstDown())
                continue;
            COSInterfaceI* const announcer = node->getUpLink();
            if (announcer)
                steps.run([&] { announcer->notifyChildRemoved(leaf, COSInterfacePtr(announcer)); });
            steps.run([&] {
                struct Restore {
                    AnnouncedRemoval outer;
                    ~Restore() { gAnnounced = outer; }
                } const restore { gAnnounced };
                gAnnounced = { node, announcer };
                node->destroy(client);
            });
            // A child that fails to go still leaves: a parent freed under it would leave
            // it pointing to freed memory.
            if (COSInterfaceI* parent = node->getUpLink()) {
                steps.run([&] {
                    if (parent != announcer || parent->isBeingDestroyed()) {
                        parent->removeChildDirect(leaf);
                        return;
                    }
                    // Told once already: the parent unlinks as one being destroyed does, quietly.
                    struct Restore {
                        COSInterfaceI* object;
                        LifeState state;
                        ~Restore() { object->setLifeState(state); }
                    } const restore { parent, parent->getLifeState() };
                    parent->setLifeState(kBeingDestroyed);
                    parent->removeChildDirect(leaf);
                });
            }
            unlinkedAny = unlinkedAny || !node->getUpLink();
        }
        // A layout that keeps its children whatever it is asked would hold this loop for ever.
        if (!unlinkedAny)
            break;
    }
    steps.rethrow();
}

} // namespace tesk
