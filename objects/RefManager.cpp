/*
 * Decides whether an object may be deleted, from its counts, its parents and, as the last step,
 * the cycle walk. The virtual methods here are bare defaults that report no root, no parent and no
 * permission. okToDelete puts its questions to the instance behind this part, and climbs to a
 * parent by calling itself there.
 */
#include "objects/RefManager.h"

#include "objects/COSInterfaceI.h"

namespace tesk {

bool RefManager::sInhibitCycleClear = false;

RefManager::~RefManager() = default;

void RefManager::setRootState(bool) { }

bool RefManager::okToDeleteWithRR()
{
    return false;
}

bool RefManager::isRooted()
{
    return false;
}

bool RefManager::isThereAnExternalParent()
{
    return false;
}

bool RefManager::isThereAParent()
{
    return false;
}

RefManager* RefManager::getParentRef()
{
    return nullptr;
}

void RefManager::destroyRef() { }

COSCycleInfo* RefManager::createCycleInfo()
{
    return nullptr;
}

bool RefManager::isHandle() const
{
    return true;
}

bool RefManager::okToDelete(bool force)
{
    // Every part is an instance's, whose deletion steps are final there.
    COSInterfaceI* object = COSInterfaceI::fromRefManager(this);
    if (!force && !object->fUseCycleDet)
        return object->okToDeleteWithRR();
    if (object->externalCount_ != 0)
        return false;

    const bool transient = object->rootcyc != 0 || (object->tempWord_ & COSInterfaceI::kTempCountMask) != 0
        || (object->tempWord_ & COSInterfaceI::kDeletionHoldBit) != 0;
    if (object->internalCount_ == 0) {
        // Without internal references or a parent the answer is yes, even when transient is set.
        if (!object->isThereAParent())
            return true;
        if (transient || object->isThereAnExternalParent())
            return false;
        // An object held only by its parent goes when the top of its tree may go.
        RefManager* parent = object->getParentRef();
        if (!parent)
            return true;
        // A count left by an earlier walk would make the parent look transient and refuse the
        // deletion. The parent is asked unforced, so one without fUseCycleDet answers through
        // okToDeleteWithRR.
        COSInterfaceI::fromRefManager(parent)->rootcyc = 0;
        return parent->okToDelete(false);
    }
    if (transient || !isHandle() || object->isThereAnExternalParent())
        return false;
    // The walk counts in externalCount_ and leaves it at zero, which fits this object because that
    // count was found to be zero above.
    return areAllRefsInACycle();
}

} // namespace tesk
