// The built-in value of an object of a class derived from a built-in type.
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"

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
