// ClassInferiorClassesPI: the InferiorClasses property of a class's meta object.
#pragma once

#include "meta/ClassRelationPI.h"

namespace tesk {

/// Reads the classes the class takes precedence over as an n-by-1 cell of
/// 1-by-1 meta.class arrays (a class not loaded leaves its cell empty), and
/// replaces them from a cell of meta.class arrays.
class ClassInferiorClassesPI : public ClassRelationPI {
public:
    using ClassRelationPI::ClassRelationPI;

    COSValue getValue(COSInterface* metaObject) override;
    /// Null does nothing; anything but a cell raises RequireClassMsgException.
    /// Entries that are empty or not meta.class arrays are skipped.
    void setValue(COSInterface* metaObject, COSValue value) override;
};

} // namespace tesk
