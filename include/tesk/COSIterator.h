// COSIterator: the handle through which object trees are walked.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/Enumeration.h>
#include <tesk/Export.h>

namespace tesk {

/// How a walk moves through an object tree. Values outside 0..3 give an
/// empty walk, so the type holds any int.
enum IteratorType : int {
    kDepthFirst = 0, // pre-order: a node, its subtree, then its right siblings
    kDepthOnly = 1, // one chain of first children, or of parents
    kBreadthFirst = 2, // level by level, each level left to right
    kBreadthOnly = 3, // one row of siblings
};

/// The single-line walks go forward for 0 (down for depth-only, right for
/// breadth-only) and backward for any other value (up, left).
enum IteratorDirection : int {
    kForwardDirection = 0,
    kBackwardDirection = 1,
};

/// Holds one count of an enumerator of objects, or nothing for an empty
/// walk; copies share the enumerator, and the last holder deletes it.
class TESK_API COSIterator {
public:
    COSIterator() noexcept = default;
    /// Wraps the enumerator and counts it (null gives an empty iterator).
    explicit COSIterator(EnumerationUtil<COSInterface*>* enumerator) noexcept;
    /// A walk from start that passes over objects that are not user-visible;
    /// a null start or an unknown type gives an empty iterator.
    COSIterator(COSInterface* start, IteratorType type, IteratorDirection direction = kForwardDirection);
    COSIterator(const COSIterator& other) noexcept
        : COSIterator(other.enumerator_)
    {
    }
    COSIterator(COSIterator&& other) noexcept
        : enumerator_(other.enumerator_)
    {
        other.enumerator_ = nullptr;
    }
    COSIterator& operator=(const COSIterator& other) noexcept;
    COSIterator& operator=(COSIterator&& other) noexcept;
    ~COSIterator();

    /// The children of a list object (a member, class or package list), in list order;
    /// a null list gives an empty iterator.
    static COSIterator childrenOf(COSInterface* list);

    bool hasMoreElements() const { return enumerator_ && enumerator_->hasMoreElements(); }
    /// The next object, counted. An empty iterator answers null; callers
    /// ask hasMoreElements first.
    COSInterfacePtr nextElement();

private:
    EnumerationUtil<COSInterface*>* enumerator_ = nullptr;
};

} // namespace tesk
