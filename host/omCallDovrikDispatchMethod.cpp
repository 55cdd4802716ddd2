#include <resource/BaseMsgID.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "host/OpaqueInterfaceCallbacks.h"

bool tesk::omCallDovrikDispatchMethod(vqArray_tag* methodArray, int outputCount, vqArray_tag** outputs,
    int inputCount, const vqArray_tag** inputs)
{
    // A class array in front names the class, not an object: the method is called as if static.
    if (inputCount > 0 && inputs && omIsSchemaID(inputs[0])) {
        COSNameID classID;
        const COSNameID method = omGetMethodAndClassIDFromArray(methodArray, classID);
        vqErrMsgId(
            component_DOVRIK::catalog_class::key_InvalidStaticMethod(method.getText(), classID.getText()));
    }
    return omCallMethodWithClient(methodArray, false, nullptr, outputCount, outputs, inputCount, inputs,
        omGetClient(), nullptr, nullptr);
}
