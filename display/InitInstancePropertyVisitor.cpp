#include "display/InitInstancePropertyVisitor.h"

#include <tesk/COSClient.h>
#include <tesk/COSPropInfo.h>

#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

bool InitInstancePropertyVisitor::isAttrRight(COSPropInfo* property) const
{
    return !property->isStatic();
}

void InitInstancePropertyVisitor::init(COSInterface* member)
{
    COSPropInfo* property = cosiToProp(member);
    if (!property || !object_)
        return;
    COSValue value = property->getFactoryDefault();
    if (auto* generic = dynamic_cast<COSGenericPropI*>(property))
        generic->setRawValue(object_, value);
    else
        object_->isetDirect(COSGetSystemClient(), member, value);
}

} // namespace tesk
