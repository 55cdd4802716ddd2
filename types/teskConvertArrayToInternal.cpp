#include <tesk/teskConvertArrayToInternal.h>
#include <tesk/teskConvertArrayToInternalInPlace.h>

#include <vq/vq.h>

#include "types/ReferenceConversions.h"

void teskConvertArrayToInternalInPlace(vqArray_tag* array, bool olderSystem)
{
    if (array)
        tesk::convertReferencesToInternal(array, olderSystem);
}

vqArray_tag* teskConvertArrayToInternal(const vqArray_tag* array, bool olderSystem)
{
    if (!array)
        return nullptr;
    vqArray_tag* copy = vqCreateSharedCopyNotOnArrayList(array);
    return tesk::convertReferencesToInternal(copy, olderSystem);
}
