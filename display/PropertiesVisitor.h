// PropertiesVisitor: collects the properties a value's property listing shows.
#pragma once

#include "display/ListingVisitor.h"

namespace tesk {

class COSInterface;
class COSPropInfo;

/// Over a class's property walk, keeps the properties the client may read as
/// a listing does (propIsGettable with the listing flag) that are not
/// abstract: a value's class has nothing left abstract worth showing.
class PropertiesVisitor : public ListingVisitor<COSInterface*, COSPropInfo> {
public:
    using ListingVisitor::ListingVisitor;

    void visit(COSInterface* property) override;

    const std::vector<COSPropInfo*>& getProperties() const { return kept_; }
};

} // namespace tesk
