#include "host/callListingMethod.h"

#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/OwnedArray.h"
#include "foundation/ScopeExit.h"

namespace tesk {

void callListingMethod(const vqArray_tag* objects, const char* methodName, const COSClient* client)
{
    if (!objects)
        return;
    // Out of the array list: the call's own clean-up destroys them.
    const OwnedArray classArray = ownedOffList(omCreateClassArray(vqGetClassName(objects)));
    const OwnedArray methodArray = ownedOffList(omCreateMethodArray(classArray.get(), methodName));
    vqArray_tag* outputs[1] = {};
    const ScopeExit destroyOutput([&outputs] { vqDestroyArray(outputs[0]); });
    const vqArray_tag* inputs[1] = { objects };
    omCallMethodWithClient(
        methodArray.get(), false, nullptr, 0, outputs, 1, inputs, client, nullptr, nullptr);
}

} // namespace tesk
