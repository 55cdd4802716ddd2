#include <dispatcher/TranslatedException.h>
#include <fl/except.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>

#include <string>

#include "host/OpaqueInterfaceCallbacks.h"

bool tesk::omCallMethodWithClientCallback(vqArray_tag* methodArray, int outputCount, vqArray_tag** outputs,
    int inputCount, const vqArray_tag** inputs)
{
    try {
        // The inputs carry the object; a heterogeneous array needs no sealed method here.
        return omCallMethodWithClient(methodArray, true, nullptr, outputCount, outputs, inputCount, inputs,
            omGetClient(), nullptr, nullptr);
    } catch (const fl::except::IUserException& error) {
        // The dispatcher reports the error as one of the function class.method.
        COSNameID classID;
        const COSNameID method = omGetMethodAndClassIDFromArray(methodArray, classID);
        std::string functionName;
        if (const char* text = classID.getText())
            functionName = text;
        functionName += '.';
        if (const char* text = method.getText())
            functionName += text;
        Brennick::Dispatcher::CreateAndThrowTranslatedException(
            functionName.c_str(), error.GetID().c_str(), error.GetMessageTxt().c_str());
    }
}
