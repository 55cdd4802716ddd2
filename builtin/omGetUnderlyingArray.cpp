// Objects of classes derived from built-in types: the built-in base of a
// class and the built-in value of an object.
#include <dispatcher/Mdispatcher.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"

namespace tesk {

int COSClassI::getBaseBuiltinClassVqID()
{
    for (Enumeration<COSNameID> names = getComponentClasses(); names.hasMoreElements();) {
        COSClassI* component = igetClass(names.nextElement(), false);
        if (!component || !component->isBuiltinClass())
            continue;
        Mobject_system* objectSystem = mdGetObjectSystem();
        return objectSystem ? objectSystem->setTypeIdx(component->getName()) : 0;
    }
    return 0;
}

} // namespace tesk

vqArray_tag* omGetUnderlyingArray(const vqArray_tag* array)
{
    auto* self = const_cast<vqArray_tag*>(array);
    if (!teskIsTESK(array) || omIsSchemaID(array) || vqGetNumberOfElements(array) != 1)
        return self;
    if (!omGetHomogeneousClass(array, false))
        return self;
    // The built-in value lives in the data block of the built-in type's class
    // among the object's component classes. No class models a built-in type
    // yet (isBuiltinClass answers false), so no object holds such a value.
    return self;
}
