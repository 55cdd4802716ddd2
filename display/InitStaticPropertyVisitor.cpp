#include "display/InitStaticPropertyVisitor.h"

#include <tesk/COSPropInfo.h>

#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

bool InitStaticPropertyVisitor::isAttrRight(COSPropInfo* property) const
{
    return property->isStatic();
}

void InitStaticPropertyVisitor::init(COSInterface* member)
{
    auto* generic = dynamic_cast<COSGenericPropI*>(cosiToProp(member));
    if (!generic)
        return;
    COSValue value = generic->getValue(nullptr);
    generic->releaseValue(holder_, value);
}

} // namespace tesk
