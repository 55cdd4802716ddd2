// The end of an object's life: destroy, destroyRef, destroyUnconditional and destroyTree.
#include <vector>

#include <tesk/COSClient.h>

#include "classes/COSClassI.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

// The childless objects below the first of the siblings, in pre-order, along the plain links.
// They are gathered before any of them goes, since destroying one unlinks it from the tree
// being walked.
void collectLeaves(COSInterfacePtr node, std::vector<COSInterfacePtr>& leaves)
{
    for (; node; node = node->getRight()) {
        if (COSInterfacePtr child = node->getFirstDown())
            collectLeaves(std::move(child), leaves);
        else
            leaves.push_back(node);
    }
}

}  // namespace

void COSInterfaceI::destroy(COSClient const* client)
{
    getReference();
    if (isOkToDestroy(client))
        destroyUnconditional();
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
        destroyUnconditional();
        releaseReference();
        return;
    }
}

void COSInterfaceI::destroyUnconditional()
{
    if (isBeingDestroyed())
        return;
    bool const wasConstructed = getLifeState() != kNew;
    setLifeState(kBeingDestroyed);

    if (class_ && listenerTable_)
        send(nullptr, getObjectBeingDestroyedEvent(), nullptr);
    if (class_)
        class_->notifyInstanceDestroyed(COSInterfacePtr(this));
    // Only a subtree needs the public client; asking for it fetches the context.
    if (getFirstDown())
        destroyTree(COSGetPublicClient());
    if (class_ && wasConstructed)
        class_->destroyInstance(COSInterfacePtr(this));

    setLifeState(kDestroyed);
    if (class_) {
        if (isAllocated())
            class_->deallocateInstance(this);
        class_ = nullptr;
    }

    setLifeState(kBeingDestroyed);
    if (COSInterfaceI* parent = getUpLink())
        parent->removeChildDirect(COSInterfacePtr(this));
    setLifeState(kDestroyed);
}

void COSInterfaceI::destroyTree(COSClient const* client)
{
    while (COSInterfacePtr first = getFirstDown()) {
        std::vector<COSInterfacePtr> leaves;
        collectLeaves(std::move(first), leaves);
        bool unlinkedAny = false;
        for (COSInterfacePtr& leaf : leaves) {
            auto* node = dynamic_cast<COSInterfaceI*>(static_cast<COSInterface*>(leaf));
            if (!node || node->getFirstDown())
                continue;
            if (COSInterfaceI* parent = node->getUpLink())
                parent->notifyChildRemoved(leaf, COSInterfacePtr(parent));
            node->destroy(client);
            if (COSInterfaceI* parent = node->getUpLink())
                parent->removeChildDirect(leaf);
            unlinkedAny = unlinkedAny || !node->getUpLink();
        }
        // A layout that keeps its children whatever it is asked would hold this loop for ever.
        if (!unlinkedAny)
            break;
    }
}

}  // namespace tesk
