// ClassSuperclassListPI: the SuperclassList property of a class's meta object.
#pragma once

#include "meta/ClassRelationPI.h"

namespace tesk {

/// Reads the direct superclasses, in order, as a new n-by-1 meta.class
/// array that releaseValue destroys; a superclass not loaded leaves its
/// element empty. Storing does nothing.
class ClassSuperclassListPI : public ClassRelationPI {
public:
    using ClassRelationPI::ClassRelationPI;

    COSValue getValue(COSInterface* metaObject) override;
};

} // namespace tesk
