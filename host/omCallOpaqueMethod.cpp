#include <resource/BaseMsgID.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

bool omCallOpaqueMethod(vqArray_tag* methodArray, vqArray_tag* objectArray, int outputCount,
    vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs)
{
    // Class.method reached as an object call: the method is no static method of the class.
    if (omIsSchemaID(objectArray)) {
        tesk::COSNameID classID;
        const tesk::COSNameID method = omGetMethodAndClassIDFromArray(methodArray, classID);
        vqErrMsgId(
            component_DOVRIK::catalog_class::key_InvalidStaticMethod(method.getText(), classID.getText()));
    }
    return omCallMethodWithClient(methodArray, false, objectArray, outputCount, outputs, inputCount, inputs,
        omGetClient(), nullptr, nullptr);
}
