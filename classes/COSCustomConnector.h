// COSCustomConnector: tree links kept by a class of its own instead of the layout.
#pragma once

#include "objects/Forward.h"

namespace tesk {

class COSInterface;

/// Supplied by a class of custom connectivity (connectivity 4) through its
/// definition; objects of such a class ask it every link question and hand
/// it every link change. It belongs to the class definition that made it.
/// The answers are plain pointers: no reference is taken.
class COSCustomConnector {
public:
    virtual ~COSCustomConnector() = default;

    virtual COSInterface* getUp(COSInterface* object) = 0;
    /// Also the answer to the object's down link.
    virtual COSInterface* getFirstDown(COSInterface* object) = 0;
    virtual COSInterface* getLastDown(COSInterface* object) = 0;
    virtual COSInterface* getLeft(COSInterface* object) = 0;
    virtual COSInterface* getRight(COSInterface* object) = 0;
    /// Puts the child right of the sibling under the parent (first when the
    /// sibling is null).
    virtual void insert(COSInterface* parent, COSInterface* child, COSInterface* sibling) = 0;
    virtual void remove(COSInterface* parent, COSInterface* child) = 0;
    virtual void setLeft(COSInterface* object, COSInterface* sibling) = 0;
    virtual void setRight(COSInterface* object, COSInterface* sibling) = 0;
    virtual void setUp(COSInterface* object, COSInterface* parent) = 0;

    /// Sets the child's up link through the child itself, so that its root
    /// record follows the new parent.
    void setChildUp(COSInterfaceI* child, COSInterfaceI* parent);
};

} // namespace tesk
