// ClassContainerPI: the ContainingPackage property of a class's meta object.
#pragma once

#include "meta/ClassRelationPI.h"

namespace tesk {

/// Reads the meta.package object of the class's package as a new 1-by-1
/// array that releaseValue destroys; null for a class without a package, a
/// package that cannot be found, or a meta object whose class is gone.
/// Storing does nothing.
class ClassContainerPI : public ClassRelationPI {
public:
    using ClassRelationPI::ClassRelationPI;

    COSValue getValue(COSInterface* metaObject) override;
};

} // namespace tesk
