#include "objects/COSCycleInfo.h"

#include <tesk/COSPropInfo.h>
#include <tesk/Enumeration.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "objects/DynPropsEnum.h"

namespace tesk {

namespace {

/// The children of an object as the cycle walk reads them: a chain of siblings through the plain
/// right links. It takes no references: the walk keeps its counts in the objects' count fields,
/// which a counted link would change.
class SpecialIterator : public EnumerationUtil<COSInterface*> {
public:
    explicit SpecialIterator(COSInterfaceI* first)
        : current_(first)
    {
    }

    bool hasMoreElements() const override { return current_ != nullptr; }
    COSInterface* nextElement() override
    {
        if (!current_)
            throw ENoElements();
        COSInterfaceI* found = current_;
        current_ = found->getRightLink();
        return found;
    }

private:
    COSInterfaceI* current_;
};

} // namespace

COSCycleInfo::COSCycleInfo(COSInterfaceI* object, CycleInfo* parent, bool notCounted)
    : object_(object)
    , parent_(parent)
    , notCounted_(notCounted ? 1 : 0)
{
}

COSCycleInfo::~COSCycleInfo() = default;

RefManager* COSCycleInfo::getReferent()
{
    return object_;
}

CycleInfo* COSCycleInfo::pop()
{
    CycleInfo* parent = parent_;
    delete this;
    return parent;
}

COSInterfaceI* COSCycleInfo::referentOf(CycleInfo* walker)
{
    RefManager* referent = walker->getReferent();
    return referent ? COSInterfaceI::fromRefManager(referent) : nullptr;
}

CycleInfo* COSCycleInfo::nextReference()
{
    return next(false);
}

CycleInfo* COSCycleInfo::nextMarkedReference()
{
    return next(true);
}

bool COSCycleInfo::isMarked(COSInterfaceI* candidate)
{
    return !candidate->isDestroyed() && candidate->hasFirstPassMark();
}

bool COSCycleInfo::accepts(COSInterfaceI* candidate)
{
    if (candidate->isDestroyed())
        return false;
    // The next release of an examined object runs the whole deletion test.
    candidate->tempWord_ = static_cast<std::uint16_t>(candidate->tempWord_ & ~COSInterfaceI::kTempCountMask);
    if (!candidate->hasFirstPassMark()) {
        candidate->rootcyc = 0;
        if (candidate->externalCount_ > 0)
            return false;
    }
    if (candidate->hasDeletionHold())
        return false;
    if (!candidate->fUseCycleDet && candidate->isRooted())
        return false;
    return !candidate->isThereAnExternalParent();
}

CycleInfo* COSCycleInfo::next(bool marked)
{
    while (stage_ != kDone) {
        if (current_.hasMoreElements()) {
            COSInterfaceI* candidate = COSInterfaceI::from(current_.nextElement());
            if (candidate && (marked ? isMarked(candidate) : accepts(candidate)))
                return new COSCycleInfo(candidate, this, stage_ == kChildren);
            continue;
        }
        if (external_ && external_->hasMore()) {
            CycleInfo* found = external_->next(this);
            if (!found)
                continue;
            COSInterfaceI* candidate = referentOf(found);
            if (candidate && (marked ? isMarked(candidate) : accepts(candidate)))
                return found;
            found->pop();
            continue;
        }
        sourceTransition();
    }
    return nullptr;
}

void COSCycleInfo::sourceTransition()
{
    switch (stage_) {
    case kChildrenNotStarted:
        stage_ = kChildren;
        current_ = Enumeration<COSInterface*>(new SpecialIterator(object_->getFirstDownLink()));
        return;
    case kChildren:
        stage_ = kPropertyValues;
        current_ = Enumeration<COSInterface*>();
        if (COSClassI* cls = object_->getClassI())
            properties_ = cls->getAllProperties();
        (void)nextPropertySource();
        return;
    case kPropertyValues:
        if (nextPropertySource())
            return;
        stage_ = kDynamicProperties;
        if (object_->getDynamicPropertyTable())
            current_ = Enumeration<COSInterface*>(new DynPropsEnum(*object_));
        return;
    case kDynamicProperties:
        stage_ = kDone;
        current_ = Enumeration<COSInterface*>();
        return;
    case kDone:
        return;
    }
}

bool COSCycleInfo::nextPropertySource()
{
    current_ = Enumeration<COSInterface*>();
    external_.reset();
    while (properties_.hasMoreElements()) {
        COSPropInfo* property = cosiToProp(properties_.nextElement());
        if (!property || !property->canContainInterfaces())
            continue;
        const COSClient* client = object_->getClassI()->getClient();
        external_ = std::make_unique<ExtCycleInfoVector>(property->getDVArrays(client, object_));
        current_ = property->getInterfaces(client, object_);
        return true;
    }
    return false;
}

COSCycleInfo* COSInterfaceI::createCycleInfo()
{
    return new COSCycleInfo(this, nullptr, false);
}

} // namespace tesk
