#include "meta/SchemaClassIDs.h"

#include "foundation/COSContextI.h"

namespace tesk {

namespace {

COSNameID schemaClassID(SchemaClassSlot slot)
{
    return COSContextI::igetThreadContext()->getSchemaClassID(slot);
}

}  // namespace

COSNameID getSchemaPackageClassID()
{
    return schemaClassID(kSchemaPackageSlot);
}

COSNameID getSchemaClassClassID()
{
    return schemaClassID(kSchemaClassSlot);
}

COSNameID getSchemaPropertyClassID()
{
    return schemaClassID(kSchemaPropertySlot);
}

COSNameID getSchemaDynamicPropertyClassID()
{
    return schemaClassID(kSchemaDynamicPropertySlot);
}

COSNameID getSchemaMethodClassID()
{
    return schemaClassID(kSchemaMethodSlot);
}

COSNameID getSchemaEventClassID()
{
    return schemaClassID(kSchemaEventSlot);
}

COSNameID getSchemaTypeClassID()
{
    return schemaClassID(kSchemaTypeSlot);
}

COSNameID getSchemaEnumerationClassID()
{
    return schemaClassID(kSchemaEnumerationSlot);
}

COSNameID getSchemaPackageListClassID()
{
    return schemaClassID(kSchemaPackageListSlot);
}

COSNameID getSchemaClassListClassID()
{
    return schemaClassID(kSchemaClassListSlot);
}

COSNameID getSchemaPropertyListClassID()
{
    return schemaClassID(kSchemaPropertyListSlot);
}

COSNameID getSchemaMethodListClassID()
{
    return schemaClassID(kSchemaMethodListSlot);
}

COSNameID getSchemaFunctionListClassID()
{
    return schemaClassID(kSchemaFunctionListSlot);
}

COSNameID getSchemaEventListClassID()
{
    return schemaClassID(kSchemaEventListSlot);
}

COSNameID getSchemaTypeListClassID()
{
    return schemaClassID(kSchemaTypeListSlot);
}

COSNameID getSchemaEnumerationListClassID()
{
    return schemaClassID(kSchemaEnumerationListSlot);
}

}  // namespace tesk
