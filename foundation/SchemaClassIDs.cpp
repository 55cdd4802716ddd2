#include "foundation/SchemaClassIDs.h"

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

/// Whether the class is the meta-class of that ID or derives from it. Every
/// igetClass runs through here, the bootstrap's included, so the test builds
/// nothing: the class's own name, then the entries its superclass data table
/// already holds (a class not built yet has none but its own).
inline bool isOfMetaClass(COSClassI* cls, const COSNameID& id)
{
    return !id.isEmpty() && (cls->classIDRef() == id || cls->getSuperclassDataSpec(id).isComponent());
}

/// The object's data word for the meta-class in the slot, when the object is
/// of that class or of one derived from it. A deleted object has no class and
/// so describes nothing.
void* metaData(COSInterface* object, SchemaClassSlot slot)
{
    if (!object)
        return nullptr;
    auto* cls = COSClassI::from(object->getClass());
    if (!cls)
        return nullptr;
    COSContextI* context = cls->getContext() ? cls->getContext() : COSContextI::igetThreadContext();
    const COSNameID& id = context->getSchemaClassID(slot);
    return isOfMetaClass(cls, id) ? object->getData(id) : nullptr;
}

} // namespace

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
    // Every property access and resolution asks this of a class meta object.
    if (COSClassI* known = COSClassI::rememberedClassOf(object))
        return known;
    auto* cls = static_cast<COSClassI*>(metaData(object, kSchemaClassSlot));
    COSClassI::rememberClassOf(object, cls);
    return cls;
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

} // namespace tesk
