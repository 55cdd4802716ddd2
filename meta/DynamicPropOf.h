// DynamicPropOf: the dynamic-property description behind a meta.DynamicProperty object.
#pragma once

#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

/// Null for a null object, one without data, and one whose data is some other description.
inline COSGenericDynamicPropI* dynamicPropOf(COSInterface* object)
{
    return dynamic_cast<COSGenericDynamicPropI*>(cosiToProp(object));
}

} // namespace tesk
