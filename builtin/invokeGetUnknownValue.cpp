/*
 * Fetches the value of a property the class does not have from its getUnknownPropValue method,
 * treating a missing output as an error.
 */
#include <utility>

#include <resource/BaseMsgID.h>
#include <vq/vq.h>

#include "builtin/UnknownPropHandlerCalls.h"

namespace tesk {

vqArray_tag* invokeGetUnknownValue(
    COSClass* cls, const COSClient* client, COSInterfacePtr object, const char* name)
{
    vqArray_tag* value = callUnknownPropHandlerMethod(
        cls, client, std::move(object), "getUnknownPropValue", name, nullptr, 1);
    // Null also stands for a class without the method, so both cases raise this error.
    if (!value)
        vqErrMsgId(component_DOVRIK::catalog_class::key_MustReturnValue(name));
    return value;
}

} // namespace tesk
