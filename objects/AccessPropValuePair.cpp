// The name/value pair whose value is read from each object.
#include <tesk/COSInterface.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "objects/PropValuePair.h"
#include "objects/checkPropValuePairSetAccess.h"

namespace tesk {

COSValue AccessPropValuePair::getValue(COSInterfacePtr object, const COSClient* client)
{
    const COSInterfacePtr property = getProp(object, client, true);
    return object->get(client, property);
}

void AccessPropValuePair::releaseValue(COSValue value, COSInterfacePtr object, const COSClient* client)
{
    if (property_)
        object->release(client, property_, value);
}

vqArray_tag* AccessPropValuePair::getDovrikValue(COSInterfacePtr object, const COSClient* client)
{
    const COSInterfacePtr property = getProp(object, client, true);
    const COSValue value = object->get(client, property);
    const ScopeExit giveBack([&] { object->release(client, property, value); });

    const COSPropInfo* description = cosiToProp(property);
    const COSDataTypePtr type = description ? description->getDataType() : COSDataTypePtr();
    const COSTypeConversion* conversion
        = type ? COSTypeRepository::getConversion(COSNameID("any"), type.getID()) : nullptr;
    if (conversion) {
        // The set access, as the callers that copy values between objects expect.
        checkPropValuePairSetAccess(name_, object, property, description, client);
        if (auto* array = pointerValue<vqArray_tag*>(conversion->to(value)))
            return array;
    }
    return vqCreateDoubleMatrix(0, 0, vqReal);
}

} // namespace tesk
