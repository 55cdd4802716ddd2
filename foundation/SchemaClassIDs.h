// The name IDs of the sixteen meta-classes, as the context keeps them, and
// the way from a meta object to what it describes.
#pragma once

#include <tesk/COSNameID.h>

namespace tesk {

class COSClassI;
class COSDataType;
class COSEnumInfo;
class COSEventInfo;
class COSInterface;
class COSMethodInfo;
class COSPackageI;
class COSPropInfo;

/// "meta.package"; empty until start-up has interned it.
COSNameID getSchemaPackageClassID();
/// "meta.class"; empty until start-up has interned it.
COSNameID getSchemaClassClassID();
/// "meta.property"; empty until start-up has interned it.
COSNameID getSchemaPropertyClassID();
/// "meta.DynamicProperty"; empty until start-up has interned it.
COSNameID getSchemaDynamicPropertyClassID();
/// "meta.method"; empty until start-up has interned it.
COSNameID getSchemaMethodClassID();
/// "meta.event"; empty until start-up has interned it.
COSNameID getSchemaEventClassID();
/// "meta.type"; empty until start-up has interned it.
COSNameID getSchemaTypeClassID();
/// "meta.EnumeratedValue"; empty until start-up has interned it.
COSNameID getSchemaEnumerationClassID();
/// "meta.PackageList"; empty until start-up has interned it.
COSNameID getSchemaPackageListClassID();
/// "meta.ClassList"; empty until start-up has interned it.
COSNameID getSchemaClassListClassID();
/// "meta.PropertyList"; empty until start-up has interned it.
COSNameID getSchemaPropertyListClassID();
/// "meta.MethodList"; empty until start-up has interned it.
COSNameID getSchemaMethodListClassID();
/// "meta.FunctionList"; empty until start-up has interned it.
COSNameID getSchemaFunctionListClassID();
/// "meta.EventList"; empty until start-up has interned it.
COSNameID getSchemaEventListClassID();
/// "meta.TypeList"; empty until start-up has interned it.
COSNameID getSchemaTypeListClassID();
/// "meta.EnumeratedValueList"; empty until start-up has interned it.
COSNameID getSchemaEnumerationListClassID();

// What a meta object describes: its data word for its meta-class. Null for
// a null object and for an object that is not of that meta-class (or of a
// class derived from it), so that an object of another class is never
// taken for a description.

COSClassI* cosiToClass(COSInterface* object);
COSPackageI* cosiToPackage(COSInterface* object);
/// Also for meta.DynamicProperty objects, whose class derives from meta.property
/// and shares its data word.
COSPropInfo* cosiToProp(COSInterface* object);
COSMethodInfo* cosiToMethod(COSInterface* object);
COSEventInfo* cosiToEvent(COSInterface* object);
COSEnumInfo* cosiToEnum(COSInterface* object);
COSDataType* cosiToType(COSInterface* object);

/// The class that defines a member meta object: the member's list object,
/// that list's parent, and the class behind it when it is a meta.class
/// object. Null when a link is missing or the grandparent is no class
/// (package functions).
COSClassI* cosiClassOfMember(COSInterface* member);

} // namespace tesk
