#include "display/InitPropertyVisitor.h"

#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

void InitPropertyVisitor::visit(COSInterface* member)
{
    COSPropInfo* property = cosiToProp(member);
    if (!property || !property->isInitAllowed() || !isAttrRight(property))
        return;
    try {
        init(member);
    } catch (const COSMsgException& error) {
        COSClassI* definingClass = COSClassI::igetClassOfMember(member);
        throwError<IllegalInitialValueMsgException>(
            property->getName(), definingClass ? definingClass->getName() : "", error.GetMessageTxt());
    }
}

} // namespace tesk
