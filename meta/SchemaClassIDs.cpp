#include "meta/SchemaClassIDs.h"

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"

namespace tesk {

namespace {

COSNameID schemaClassID(SchemaClassSlot slot)
{
    return COSContextI::igetThreadContext()->getSchemaClassID(slot);
}

/// The object's data word for the meta-class in the slot, when the object
/// is of that class or of one derived from it. The exact class is tried
/// first: it builds nothing, and it is the only answer a meta object made
/// before its class is built can give.
void* metaData(COSInterface* object, SchemaClassSlot slot)
{
    if (!object)
        return nullptr;
    COSClass* cls = object->getClass();
    if (!cls)
        return nullptr;
    const COSNameID& id = COSContextI::igetThreadContext()->getSchemaClassID(slot);
    if (!(cls->getClassID() == id) && !cls->isDerivedFrom(id))
        return nullptr;
    return object->getData(id);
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

COSClassI* cosiToClass(COSInterface* object)
{
    return static_cast<COSClassI*>(metaData(object, kSchemaClassSlot));
}

COSPackageI* cosiToPackage(COSInterface* object)
{
    return static_cast<COSPackageI*>(metaData(object, kSchemaPackageSlot));
}

COSPropInfo* cosiToProp(COSInterface* object)
{
    return static_cast<COSPropInfo*>(metaData(object, kSchemaPropertySlot));
}

COSMethodInfo* cosiToMethod(COSInterface* object)
{
    return static_cast<COSMethodInfo*>(metaData(object, kSchemaMethodSlot));
}

COSEventInfo* cosiToEvent(COSInterface* object)
{
    return static_cast<COSEventInfo*>(metaData(object, kSchemaEventSlot));
}

COSEnumInfo* cosiToEnum(COSInterface* object)
{
    return static_cast<COSEnumInfo*>(metaData(object, kSchemaEnumerationSlot));
}

COSDataType* cosiToType(COSInterface* object)
{
    return static_cast<COSDataType*>(metaData(object, kSchemaTypeSlot));
}

COSClassI* cosiClassOfMember(COSInterface* member)
{
    // The class registry walks the same two links; cosiToClass refuses a
    // grandparent that is no meta.class object.
    return COSClassI::igetClassOfMember(member);
}

}  // namespace tesk
