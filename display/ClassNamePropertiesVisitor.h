// ClassNamePropertiesVisitor: collects the properties a class name's property listing shows.
#pragma once

#include "display/ListingVisitor.h"

namespace tesk {

class COSInterface;
class COSPropInfo;

/// Over the property walk of the class classID, keeps the properties the
/// client may read as a listing does; an abstract one only when classID
/// itself declares it, so that what a superclass leaves to its subclasses
/// is not listed as theirs.
class ClassNamePropertiesVisitor : public ListingVisitor<COSInterface*, COSPropInfo> {
public:
    using ListingVisitor::ListingVisitor;

    void visit(COSInterface* property) override;

    const std::vector<COSPropInfo*>& getProperties() const { return kept_; }
};

} // namespace tesk
