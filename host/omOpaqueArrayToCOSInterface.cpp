#include <tesk/omObjectArray.h>

#include "classes/omObjectArrayI.h"

tesk::COSInterfacePtr omOpaqueArrayToCOSInterface(const vqArray_tag* array)
{
    if (!teskIsTESK(array) || tesk::isMetaDataArray(array) || vqGetNumberOfElements(array) == 0)
        return nullptr;
    return omGetArrayElement(array, 0);
}
