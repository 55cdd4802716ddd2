#include <algorithm>
#include <typeinfo>

#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/OpaqueMetaData.h"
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

// Meta-data arrays hold no objects: each equals only meta data of its own kind
// (a class array a class array) that its isEqual accepts.
bool areMetaDataEqual(const vqArray_tag* a, const vqArray_tag* b)
{
    OpaqueMetaData* own = metaDataOf(a);
    OpaqueMetaData* other = metaDataOf(b);
    return own && other && typeid(*own) == typeid(*other) && own->isEqual(other);
}

} // namespace

bool omIsEqualCallback(const vqArray_tag* a, const vqArray_tag* b, bool nansEqual)
{
    if (!isObjectArray(a))
        return a && b && areMetaDataEqual(a, b);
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
