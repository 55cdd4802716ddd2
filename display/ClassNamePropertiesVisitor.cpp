/*
 * Filters a property walk down to what a listing of one class shows: readability is tested first,
 * then abstract properties are checked for their defining class.
 */
#include "display/ClassNamePropertiesVisitor.h"

#include <tesk/COSPropInfo.h>

#include "classes/COSClassI.h"
#include "display/ListingAccess.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

void ClassNamePropertiesVisitor::visit(COSInterface* property)
{
    if (!propIsGettable(client_, classID_, property, true))
        return;
    COSPropInfo* description = cosiToProp(property);
    if (description->isAbstract()) {
        const COSClassI* defining = COSClassI::igetClassOfMember(property);
        // An abstract property whose defining class is unknown is left out too.
        if (!defining || defining->getClassID() != classID_)
            return;
    }
    kept_.push_back(description);
}

} // namespace tesk
