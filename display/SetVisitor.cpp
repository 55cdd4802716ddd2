/*
 * Gathers settable, non-abstract properties in kept_.
 */
#include "display/SetVisitor.h"

#include <tesk/COSPropInfo.h>

#include "display/ListingAccess.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

void SetVisitor::visit(COSInterface* property)
{
    const COSPropInfo* description = cosiToProp(property);
    // A null description fails propIsSetDisplayable, so isAbstract is not called on it.
    if (propIsSetDisplayable(client_, classID_, description) && !description->isAbstract())
        kept_.push_back(property);
}

} // namespace tesk
