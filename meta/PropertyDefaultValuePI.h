// PropertyDefaultValuePI: the DefaultValue property of meta.property objects.
#pragma once

#include "meta/COSPropT.h"

namespace tesk {

/// Reads the described property's default as a new environment array, made by its type's
/// conversion to "any" and holding internal references; releaseValue gives them back and
/// destroys it. Abstract and dynamic properties permit no default, and one without HasDefault
/// defines none: both raise. Writing does nothing; only the system may set it.
class PropertyDefaultValuePI : public COSPropT {
public:
    using COSPropT::COSPropT;

    COSValue getValue(COSInterface* metaObject) override;
    void setValue(COSInterface*, COSValue) override { }
    void releaseValue(COSInterface* metaObject, COSValue value) override;
    /// Cycle detection and the reference walks need not read the default: reading raises for
    /// abstract properties.
    bool canContainInterfaces() override { return false; }
};

} // namespace tesk
