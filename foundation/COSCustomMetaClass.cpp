#include <tesk/COSCustomMetaClass.h>

#include "foundation/SchemaClassIDs.h"

namespace tesk {

COSCustomMetaClass::~COSCustomMetaClass() = default;

COSNameID COSCustomMetaClass::getMetaPropertyClassID() const
{
    return getSchemaPropertyClassID();
}

COSNameID COSCustomMetaClass::getMetaMethodClassID() const
{
    return getSchemaMethodClassID();
}

COSNameID COSCustomMetaClass::getMetaEventClassID() const
{
    return getSchemaEventClassID();
}

COSNameID COSCustomMetaClass::getMetaEnumeratedValueClassID() const
{
    return getSchemaEnumerationClassID();
}

void COSCustomMetaClass::customSetPropertyValue(
    const COSClient*, COSInterfacePtr& object, COSInterfacePtr& property, COSValue value)
{
    setPropertyValue(object, property, value);
}

COSValue COSCustomMetaClass::customGetPropertyValue(
    const COSClient*, COSInterfacePtr& object, COSInterfacePtr& property)
{
    return getPropertyValue(object, property);
}

} // namespace tesk
