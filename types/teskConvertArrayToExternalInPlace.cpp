#include <tesk/teskConvertArrayToExternalInPlace.h>

#include <vq/vq.h>

#include "types/ReferenceConversions.h"

void teskConvertArrayToExternalInPlace(vqArray_tag* array, bool olderSystem)
{
    if (array)
        tesk::convertReferencesToExternal(array, olderSystem);
}
