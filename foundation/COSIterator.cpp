/*
 * Gives callers a counted handle on a tree walk: start object, walk type and direction select one
 * of four enumerators, and nextElement passes on what it yields. A handle assigned from another
 * shares its enumerator, and the last line of each handle's life gives its reference back. A
 * handle without an enumerator acts as an empty walk.
 */
#include <tesk/COSIterator.h>

#include <utility>

#include "foundation/TreeIterators.h"

namespace tesk {

namespace {

EnumerationUtil<COSInterface*>* makeWalk(COSInterface* start, IteratorType type, IteratorDirection direction)
{
    // Walks handed out through this handle never ask for visible links with
    // the flag set.
    constexpr bool visible = false;
    // Null, here as for an unlisted type below, becomes an empty handle.
    if (!start)
        return nullptr;
    switch (type) {
    case kDepthFirst:
        return new DepthFirstIterator(start, visible);
    case kDepthOnly:
        return new DepthOnlyIterator(start, direction, visible);
    case kBreadthFirst:
        return new BreadthFirstIterator(start, visible);
    case kBreadthOnly:
        return new BreadthOnlyIterator(start, direction, visible);
    }
    return nullptr;
}

} // namespace

COSIterator::COSIterator(EnumerationUtil<COSInterface*>* enumerator) noexcept
    : enumerator_(enumerator)
{
    if (enumerator_)
        enumerator_->addReference();
}

COSIterator::COSIterator(COSInterface* start, IteratorType type, IteratorDirection direction)
    : COSIterator(makeWalk(start, type, direction))
{
}

COSIterator COSIterator::childrenOf(COSInterface* list)
{
    if (!list)
        return COSIterator();
    // Without children this is null, and the handle made from it is empty.
    COSInterfacePtr first = list->getFirstDown();
    return COSIterator(first, kBreadthOnly, kForwardDirection);
}

COSIterator& COSIterator::operator=(const COSIterator& other) noexcept
{
    // Taken before the old reference is given back, so self-assignment cannot drop the count to
    // zero.
    if (other.enumerator_)
        other.enumerator_->addReference();
    EnumerationUtil<COSInterface*>* old = std::exchange(enumerator_, other.enumerator_);
    if (old)
        old->releaseReference();
    return *this;
}

COSIterator& COSIterator::operator=(COSIterator&& other) noexcept
{
    if (this != &other) {
        EnumerationUtil<COSInterface*>* old
            = std::exchange(enumerator_, std::exchange(other.enumerator_, nullptr));
        if (old)
            old->releaseReference();
    }
    return *this;
}

COSIterator::~COSIterator()
{
    if (enumerator_)
        enumerator_->releaseReference();
}

COSInterfacePtr COSIterator::nextElement()
{
    return enumerator_ ? COSInterfacePtr(enumerator_->nextElement()) : COSInterfacePtr();
}

} // namespace tesk
