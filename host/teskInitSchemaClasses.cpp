#include "foundation/StartupRoutines.h"

#include "builtin/HandleCI.h"
#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"

#include <tesk/teskInitStandardTypesAndConversions.h>

namespace tesk {

void teskInitSchemaClasses()
{
    teskRegisterHandleClasses();
    teskInitStandardTypesAndConversions();

    COSClassI* propertyClass = COSClassI::igetClass(getSchemaPropertyClassID(), false);
    COSClassI* methodClass = COSClassI::igetClass(getSchemaMethodClassID(), false);
    COSClassI* eventClass = COSClassI::igetClass(getSchemaEventClassID(), false);
    COSClassI* classClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    COSClassI* dynamicPropertyClass = COSClassI::igetClass(getSchemaDynamicPropertyClassID(), false);

    // The meta package's bootstrap prepared these four to take members;
    // their descriptions add them now.
    for (COSClassI* cls : { propertyClass, methodClass, eventClass, classClass }) {
        if (cls)
            cls->initBootstrapPart2();
    }
    if (dynamicPropertyClass)
        dynamicPropertyClass->init();
}

} // namespace tesk
