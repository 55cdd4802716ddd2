#include <tesk/teskConvertArrayToInternal.h>
#include <tesk/teskConvertArrayToInternalInPlace.h>

#include <vq/vq.h>

#include "foundation/ScopeExit.h"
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
    // The copy is on no array list: a failed conversion would leave it to nobody.
    tesk::OnFailure destroyCopy([copy] { vqDestroyArray(copy); });
    return tesk::convertReferencesToInternal(copy, olderSystem);
}
