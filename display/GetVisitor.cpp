#include "display/GetVisitor.h"

#include <tesk/COSPropInfo.h>

#include "display/ListingAccess.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

void GetVisitor::visit(COSInterface* property)
{
    if (propIsGettable(client_, classID_, property, true) && !cosiToProp(property)->isAbstract())
        kept_.push_back(property);
}

} // namespace tesk
