// SetVisitor: collects the properties the listing of set shows.
#pragma once

#include "display/ListingVisitor.h"

namespace tesk {

class COSInterface;

/// Over a class's property walk, keeps the meta-property objects the client
/// may see for setting (propIsSetDisplayable) that are not abstract, in walk
/// order.
class SetVisitor : public ListingVisitor<COSInterface*, COSInterface> {
public:
    using ListingVisitor::ListingVisitor;

    void visit(COSInterface* property) override;

    const std::vector<COSInterface*>& getProperties() const { return kept_; }
};

} // namespace tesk
