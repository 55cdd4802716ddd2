// ClassSuperClassesPI: the SuperClasses property of a class's meta object.
#pragma once

#include "meta/ClassRelationPI.h"

namespace tesk {

/// The direct superclasses as SuperclassList reads them, each in a 1-by-1
/// array of its own in an n-by-1 cell that releaseValue destroys. Storing
/// does nothing.
class ClassSuperClassesPI : public ClassRelationPI {
public:
    using ClassRelationPI::ClassRelationPI;

    COSValue getValue(COSInterface* metaObject) override;
};

} // namespace tesk
