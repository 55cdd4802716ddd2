#include <tesk/teskConvertArrayToExternalInPlace.h>

#include <tesk/omObjectArray.h>

#include "classes/omObjectArrayI.h"

void teskConvertArrayToExternalInPlace(vqArray_tag* array, bool)
{
    if (!teskIsTESK(array) || tesk::isMetaDataArray(array))
        return;
    std::size_t const n = vqGetNumberOfElements(array);
    if (n == 0)
        return;
    // The writing read unshares, so arrays sharing the data keep their references.
    tesk::COSInterfacePtr* elements = tesk::asReference(static_cast<vqOpaqueWord*>(vqGetData(array)));
    for (std::size_t i = 0; i < n; ++i)
        elements[i].setReferenceType(tesk::kExternalReference);
}
