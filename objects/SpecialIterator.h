// SpecialIterator: the children of an object as the cycle walk reads them.
#pragma once

#include <tesk/Enumeration.h>

#include "objects/COSInterfaceI.h"

namespace tesk {

/// Walks a chain of siblings through the plain right links. It takes no references: the walk
/// keeps its counts in the objects' count fields, which a counted link would change.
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

} // namespace tesk
