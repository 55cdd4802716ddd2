#include <algorithm>

#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/OpaqueClassMetaData.h"
#include "classes/omObjectArrayI.h"
#include "host/OpaqueInterfaceCallbacks.h"

namespace tesk {
namespace {

bool sameSize(const vqArray_tag* a, const vqArray_tag* b)
{
    std::size_t const n = vqGetNumberOfDimensions(a);
    if (vqGetNumberOfDimensions(b) != n)
        return false;
    const std::size_t* da = vqGetDims(a);
    return std::equal(da, da + n, vqGetDims(b));
}

// Meta-data arrays hold no objects: a class array equals only a class array of
// the same class, and the other kinds are asked through their own meta data.
bool areMetaDataEqual(const vqArray_tag* a, const vqArray_tag* b)
{
    if (!teskIsTESK(b) || !isMetaDataArray(b))
        return false;
    if (OpaqueClassMetaData* cls = OpaqueClassMetaData::from(a))
        return OpaqueClassMetaData::from(b) && cls->isEqual(metaDataOf(b));
    OpaqueMetaData* own = metaDataOf(a);
    return own && own->isEqual(metaDataOf(b));
}

} // namespace

bool omIsEqualCallback(const vqArray_tag* a, const vqArray_tag* b, bool nansEqual)
{
    if (!isObjectArray(a))
        return a && b && teskIsTESK(a) && areMetaDataEqual(a, b);
    if (!isObjectArray(b) || !sameSize(a, b))
        return false;
    std::size_t const n = vqGetNumberOfElements(a);
    if (n == 0)
        return true;
    const COSInterfacePtr* xs = asReference(static_cast<const vqOpaqueWord*>(vqGetData(a)));
    const COSInterfacePtr* ys = asReference(static_cast<const vqOpaqueWord*>(vqGetData(b)));
    for (std::size_t i = 0; i < n; ++i) {
        const COSInterfacePtr& x = xs[i];
        const COSInterfacePtr& y = ys[i];
        if (x == y && (nansEqual || (x && x->isDestroyed())))
            continue;
        if (!x || !y || !teskAreAllPropertiesEqual(x, y, nansEqual))
            return false;
    }
    return true;
}

} // namespace tesk
