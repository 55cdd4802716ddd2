#include "display/PropertiesVisitor.h"

#include <tesk/COSPropInfo.h>

#include "display/ListingAccess.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

void PropertiesVisitor::visit(COSInterface* property)
{
    if (!propIsGettable(client_, classID_, property, true))
        return;
    COSPropInfo* description = cosiToProp(property);
    if (!description->isAbstract())
        kept_.push_back(description);
}

} // namespace tesk
