// The name IDs of the sixteen meta-classes, as the context keeps them.
#pragma once

#include <tesk/COSNameID.h>

namespace tesk {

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

}  // namespace tesk
