// The meta.class object of a class asked for by name, for the language.
#include <tesk/teskGetMetaClassFromName.h>

#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "foundation/SchemaClassIDs.h"

vqArray_tag* teskGetMetaClassFromName(const char* name)
{
    using namespace tesk;
    if (omIsTESKClass(name, true)) {
        const COSNameID id(name);
        COSClassI* cls = COSClassI::igetClass(id, false);
        ClassUpdater::warnIfNotUpdated(id);
        omInitClass(cls, true);
        if (COSInterfacePtr metaObject = COSClassI::igetClassInterface(id, false))
            return omCreateCOSInterfaceScalar(metaObject);
    }
    return omCreateTESKEmpty(getSchemaClassClassID());
}
