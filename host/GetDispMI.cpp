/*
 * Runs getdisp by handing showPropertyListing the query for gettable properties and a callback
 * that builds the label for a class without any; outputs stays untouched.
 */
#include "host/GetDispMI.h"

#include "display/PropertyQueries.h"
#include "host/showPropertyListing.h"

namespace tesk {

void GetDispMI::invoke(
    const COSClient* client, int& outputCount, COSValue*, int inputCount, const COSValue* inputs) const
{
    showPropertyListing(client, outputCount, inputCount, inputs, &getAllGetVisibleProperties,
        [](const char* className) -> resource_core::BaseMsgID {
            return DOVRIK::ClassText::GET_FUNCTION_NO_GETTABLE_PROPS_LABEL(className);
        });
}

} // namespace tesk
