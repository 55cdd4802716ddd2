#include "host/omGetDispatcherTypeIndex.h"

#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"

namespace tesk {

int omGetDispatcherTypeIndex(vqArray_tag* array)
{
    constexpr int kOpaqueTypeIndex = 17;
    if (!teskIsTESK(array))
        return kOpaqueTypeIndex;
    const int cached = vqGetCachedTypeIndex(array);
    if (cached > 0)
        return cached;
    COSClassI* cls = omGetHomogeneousClass(array, false);
    const int index = cls ? cls->getDispatcherClassID() : 0;
    if (index < 1)
        return kOpaqueTypeIndex;
    vqSetCachedTypeIndex(array, index);
    return index;
}

} // namespace tesk
