#include "host/callListingMethod.h"

#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

/// Marked temporary-free, so that the array list leaves it to the call's own clean-up.
vqArray_tag* ownedTemporary(vqArray_tag* array)
{
    if (array)
        vqSetArrayScope(array, 0);
    return array;
}

} // namespace

void callListingMethod(const vqArray_tag* objects, const char* methodName, const COSClient* client)
{
    if (!objects)
        return;
    vqArray_tag* const classArray = ownedTemporary(omCreateClassArray(vqGetClassName(objects)));
    const ScopeExit destroyClassArray([classArray] { vqDestroyArray(classArray); });
    vqArray_tag* const methodArray = ownedTemporary(omCreateMethodArray(classArray, methodName));
    const ScopeExit destroyMethodArray([methodArray] { vqDestroyArray(methodArray); });
    vqArray_tag* outputs[1] = {};
    const ScopeExit destroyOutput([&outputs] { vqDestroyArray(outputs[0]); });
    const vqArray_tag* inputs[1] = { objects };
    omCallMethodWithClient(methodArray, false, nullptr, 0, outputs, 1, inputs, client, nullptr, nullptr);
}

} // namespace tesk
