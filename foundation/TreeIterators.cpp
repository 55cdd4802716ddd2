/*
 * Finds each following element of the depth-first and breadth-first walks from the tree's own
 * links, without a queue or stack. The base class works one step ahead: it asks the walk's
 * successor for the element after next_, then hands next_ out. Both walks share climbToRight to
 * leave a finished branch, and both stop at the start's parent. The breadth-first walk also
 * carries a level counter, which falls on the climb and rises on the descent.
 */
#include "foundation/TreeIterators.h"

namespace tesk {

COSInterface* TreeIteratorBase::nextElement()
{
    // The successor is found before any member changes, so an exception here leaves the walk where
    // it was.
    COSInterfacePtr following = next_ ? successor(next_) : COSInterfacePtr();
    last_ = std::move(next_);
    next_ = std::move(following);
    // last_ holds the count behind the raw pointer handed out, so the caller's element lives at
    // least until the next call.
    return last_;
}

COSInterfacePtr TreeIteratorBase::climbToRight(
    COSInterfacePtr node, COSInterface* stop, bool visible, std::int32_t* level, COSInterface* levelStart)
{
    for (;;) {
        node = node->getUp();
        if (!node || node == stop)
            return nullptr;
        // The ancestor is counted before its right sibling is looked for, because that sibling
        // stands on the ancestor's level.
        if (level && isLevel(node, levelStart))
            --*level;
        if (COSInterfacePtr right = node->getVisibleRight(visible))
            return right;
    }
}

DepthFirstIterator::DepthFirstIterator(COSInterface* start, bool visible)
    : TreeIteratorBase(start)
    , stop_(start ? start->getUp() : nullptr)
    , visible_(visible)
{
}

COSInterfacePtr DepthFirstIterator::successor(COSInterface* current)
{
    if (COSInterfacePtr child = current->getVisibleFirstDown(visible_))
        return child;
    if (COSInterfacePtr right = current->getVisibleRight(visible_))
        return right;
    return climbToRight(current, stop_, visible_);
}

BreadthFirstIterator::BreadthFirstIterator(COSInterface* start, bool visible)
    : TreeIteratorBase(start)
    , stop_(start ? start->getUp() : nullptr)
    , levelStart_(start)
    , visible_(visible)
{
}

COSInterfacePtr BreadthFirstIterator::successor(COSInterface* current)
{
    // The start's own right siblings are on its level and are walked too.
    if (COSInterfacePtr right = current->getVisibleRight(visible_))
        return right;
    if (COSInterfacePtr later = sideways(current))
        return later;
    return firstOfNextLevel(current);
}

COSInterfacePtr BreadthFirstIterator::sideways(COSInterface* current)
{
    // Levels count from current's own: the climb goes above it, the descent
    // comes back to it.
    std::int32_t level = 0;
    COSInterfacePtr node = climbToRight(current, stop_, visible_, &level, levelStart_);
    return node ? descend(std::move(node), level, 0) : nullptr;
}

COSInterfacePtr BreadthFirstIterator::firstOfNextLevel(COSInterface* current)
{
    // Current's depth, the start's being 1; that many levels below the start
    // is the level after current's.
    std::int32_t depth = 0;
    // For the start itself the first step up meets stop_ and gives depth 1; for its visible child
    // the climb counts the start and then stop_, giving 2.
    COSInterfacePtr node = current;
    while (node != stop_) {
        node = node->getUp();
        if (!node || node == stop_ || isLevel(node, levelStart_))
            ++depth;
        if (!node)
            break;
    }
    std::int32_t level = 0;
    return descend(levelStart_, level, depth);
}

COSInterfacePtr BreadthFirstIterator::descend(COSInterfacePtr node, std::int32_t& level, std::int32_t target)
{
    // A climb can take level below its initial value, so the loop may go down several times before
    // it meets target again.
    while (node && level < target) {
        if (COSInterfacePtr child = node->getVisibleFirstDown(visible_)) {
            node = std::move(child);
            ++level;
        } else if (COSInterfacePtr right = node->getVisibleRight(visible_)) {
            node = std::move(right);
        } else {
            node = climbToRight(std::move(node), stop_, visible_, &level, levelStart_);
        }
    }
    return node;
}

} // namespace tesk
