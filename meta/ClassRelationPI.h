// ClassRelationPI: what the properties that reach a class's related classes share.
#pragma once

#include <vector>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/Enumeration.h>

#include "meta/COSPropT.h"

namespace tesk {

class COSClassI;

/// Reads a new array that releaseValue destroys; a set is ignored unless a
/// derived property takes it.
class ClassRelationPI : public COSPropT {
public:
    using COSPropT::COSPropT;

    void setValue(COSInterface*, COSValue) override { }
    void releaseValue(COSInterface*, COSValue value) override;

protected:
    /// The meta objects of the classes the relation of the class names, in
    /// its order; null for a class that is not loaded, since a read loads
    /// nothing.
    static std::vector<COSInterfacePtr> relatedClasses(
        COSClassI* cls, Enumeration<COSNameID> (COSClassI::*relation)());
};

} // namespace tesk
