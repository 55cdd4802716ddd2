// The four object-tree walks behind COSIterator: depth-first, depth-only,
// breadth-first and breadth-only.
#pragma once

#include <cstdint>

#include <tesk/COSInterface.h>
#include <tesk/COSIterator.h>
#include <tesk/Enumeration.h>

namespace tesk {

/// Shared by the four walks: the element handed out last, the next one, and
/// the one-step-ahead protocol. Each walk only says how to find the element
/// after a given one. The objects are held counted, so they stay alive while
/// the walk exists; past the end every call answers null.
class TreeIteratorBase : public EnumerationUtil<COSInterface*> {
public:
    bool hasMoreElements() const override { return static_cast<bool>(next_); }
    COSInterface* nextElement() override;

protected:
    explicit TreeIteratorBase(COSInterface* start)
        : next_(start)
    {
    }
    /// The element that follows current in this walk, or null.
    virtual COSInterfacePtr successor(COSInterface* current) = 0;

    /// Climbs the plain parent links from node to the first ancestor with a
    /// visible right sibling and answers that sibling; null when the climb
    /// reaches null or stop. With a level counter, every ancestor climbed
    /// onto that is a level of its own (see isLevel) takes one off it.
    static COSInterfacePtr climbToRight(COSInterfacePtr node, COSInterface* stop, bool visible,
        std::int32_t* level = nullptr, COSInterface* levelStart = nullptr);
    /// Whether an object makes a level of a walk: the start always does, an
    /// object that is not user-visible never does, since the visible links
    /// lend its level to the children they reach through it.
    static bool isLevel(COSInterface* node, COSInterface* levelStart)
    {
        return node == levelStart || node->isUserVisible();
    }

private:
    COSInterfacePtr last_;
    COSInterfacePtr next_;
};

/// Pre-order: a node, its subtree, then each of its right siblings with
/// theirs, until the climb back reaches the start's parent.
class DepthFirstIterator : public TreeIteratorBase {
public:
    DepthFirstIterator(COSInterface* start, bool visible);

protected:
    COSInterfacePtr successor(COSInterface* current) override;

private:
    COSInterfacePtr stop_;
    bool visible_;
};

/// Level by level below the start, each level left to right across every
/// branch, as the visible links show the levels.
class BreadthFirstIterator : public TreeIteratorBase {
public:
    BreadthFirstIterator(COSInterface* start, bool visible);

protected:
    COSInterfacePtr successor(COSInterface* current) override;

private:
    /// The next node on current's level in a later branch, or null.
    COSInterfacePtr sideways(COSInterface* current);
    /// The first node of the level below current's, or null.
    COSInterfacePtr firstOfNextLevel(COSInterface* current);
    /// Walks from node in pre-order (down, else right, else climb and right)
    /// until `level` reaches `target`, counting one level per step down;
    /// answers the node reached, or null.
    COSInterfacePtr descend(COSInterfacePtr node, std::int32_t& level, std::int32_t target);

    COSInterfacePtr stop_;
    COSInterfacePtr levelStart_;
    bool visible_;
};

/// A walk along one kind of link: Forward for direction 0, Backward for
/// any other direction.
template <COSInterfacePtr (COSInterface::*Forward)(bool), COSInterfacePtr (COSInterface::*Backward)(bool)>
class SingleLineIterator : public TreeIteratorBase {
public:
    SingleLineIterator(COSInterface* start, bool visible)
        : SingleLineIterator(start, kForwardDirection, visible)
    {
    }
    SingleLineIterator(COSInterface* start, IteratorDirection direction, bool visible)
        : TreeIteratorBase(start)
        , direction_(direction)
        , visible_(visible)
    {
    }

protected:
    COSInterfacePtr successor(COSInterface* current) override
    {
        return (current->*(direction_ == kForwardDirection ? Forward : Backward))(visible_);
    }

private:
    IteratorDirection direction_;
    bool visible_;
};

/// One chain: first children going forward, parents going backward.
class DepthOnlyIterator
    : public SingleLineIterator<&COSInterface::getVisibleFirstDown, &COSInterface::getVisibleUp> {
public:
    using SingleLineIterator::SingleLineIterator;
};

/// One row: right siblings going forward, left siblings going backward.
class BreadthOnlyIterator
    : public SingleLineIterator<&COSInterface::getVisibleRight, &COSInterface::getVisibleLeft> {
public:
    using SingleLineIterator::SingleLineIterator;
};

} // namespace tesk
