// PackageContainerPI: the ContainingPackage property of a package's meta object.
#pragma once

#include "meta/COSPropT.h"

namespace tesk {

/// Reads the meta.package object of the parent package as a new 1-by-1 array
/// that releaseValue destroys; null for a package at the top of the tree or a
/// parent that cannot be found. Storing does nothing: only the system may set it.
class PackageContainerPI : public COSPropT {
public:
    using COSPropT::COSPropT;

    /// InvalidHandleMsgException for a meta object without its package.
    COSValue getValue(COSInterface* metaObject) override;
    void setValue(COSInterface*, COSValue) override { }
    void releaseValue(COSInterface*, COSValue value) override;
};

} // namespace tesk
