#include "host/omGetClassName.h"

#include <dispatcher/Mdispatcher.h>
#include <dispatcher/Mobject_system.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueClassMetaData.h"

namespace tesk {

const char* omGetClassName(const vqArray_tag* array)
{
    if (const OpaqueClassMetaData* classArray = OpaqueClassMetaData::from(array))
        if (const char* name = classArray->getNameID().getText())
            return name;
    if (const COSClassI* cls = omGetHomogeneousClass(array, false))
        return cls->getName();
    // Without an object system, or a type name from it, the array is just an opaque value.
    const Mobject_system* os = mdGetObjectSystem();
    const char* name = os && array ? os->getTypeName(array->classID()) : nullptr;
    return name ? name : "opaque";
}

} // namespace tesk
