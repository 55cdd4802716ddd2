// GetVisitor: collects the properties the listing of get shows.
#pragma once

#include "display/ListingVisitor.h"

namespace tesk {

class COSInterface;

/// Over a class's property walk, keeps the meta-property objects the client
/// may read in a listing (propIsGettable with the listing flag) that are not
/// abstract, in walk order.
class GetVisitor : public ListingVisitor<COSInterface*, COSInterface> {
public:
    using ListingVisitor::ListingVisitor;

    void visit(COSInterface* property) override;

    const std::vector<COSInterface*>& getProperties() const { return kept_; }
};

} // namespace tesk
