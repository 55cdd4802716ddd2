#include "host/SetDispMI.h"

#include "display/PropertyQueries.h"
#include "host/showPropertyListing.h"

namespace tesk {

void SetDispMI::invoke(
    const COSClient* client, int& outputCount, COSValue*, int inputCount, const COSValue* inputs) const
{
    showPropertyListing(client, outputCount, inputCount, inputs, &getAllSetVisibleProperties,
        [](const char* className) -> resource_core::BaseMsgID {
            return DOVRIK::ClassText::SET_FUNCTION_NO_SETTABLE_PROPS_LABEL(className);
        });
}

} // namespace tesk
