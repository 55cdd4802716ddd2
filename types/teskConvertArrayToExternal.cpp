#include <tesk/teskConvertArrayToExternal.h>

#include <vq/vq.h>

#include "types/ReferenceConversions.h"

vqArray_tag* teskConvertArrayToExternal(const vqArray_tag* array)
{
    if (!array)
        return nullptr;
    vqArray_tag* copy = vqCreateSharedDataCopy(array);
    return tesk::convertReferencesToExternal(copy, false);
}
