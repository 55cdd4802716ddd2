// PropertyAccessPI: the Access property of meta.property objects.
#pragma once

#include "meta/COSPropT.h"

namespace tesk {

/// Reads as private whatever the property: only the class itself and the system read it.
/// Writing sets both the get and the set access of an editable property of a class still being
/// defined; the value is an ExtendedMemberAccess record, new on each read, that releaseValue
/// deletes.
class PropertyAccessPI : public COSPropT {
public:
    using COSPropT::COSPropT;

    COSValue getValue(COSInterface* metaObject) override;
    /// Immutable is refused as the level of both accesses: only the set access may be.
    void setValue(COSInterface* metaObject, COSValue value) override;
    void releaseValue(COSInterface* metaObject, COSValue value) override;
};

} // namespace tesk
