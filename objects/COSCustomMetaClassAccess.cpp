// The standard property access of a custom meta class: what a class that keeps its own
// meta data reads and writes when it passes a property on to the object.
#include <tesk/COSCustomMetaClass.h>

#include "objects/COSInterfaceI.h"

namespace tesk {

COSValue COSCustomMetaClass::getPropertyValue(COSInterfacePtr& object, COSInterfacePtr& property)
{
    auto* instance = static_cast<COSInterfaceI*>(static_cast<COSInterface*>(object));
    return instance->igetDirectInternal(property);
}

void COSCustomMetaClass::setPropertyValue(COSInterfacePtr& object, COSInterfacePtr& property, COSValue value)
{
    static_cast<COSInterfaceI*>(static_cast<COSInterface*>(object))->isetDirectInternal(property, value);
}

} // namespace tesk
