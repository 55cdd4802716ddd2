#include "builtin/UnknownPropHandlerCalls.h"

#include <tesk/COSClass.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"

namespace tesk {

const COSNameID& unknownPropHandlerID()
{
    static const COSNameID id("internal.dovrik.class.UnknownPropHandler");
    return id;
}

vqArray_tag* callUnknownPropHandlerMethod(COSClass* cls, const COSClient* client, COSInterfacePtr object,
    const char* methodName, const char* name, const vqArray_tag* value, int outputCount)
{
    const vqArray_tag* inputs[3] = {};
    int inputCount = 0;
    // Freed here whatever the call does: none of them is left to an array-list context.
    const ScopeExit freeInputs([&inputs, &inputCount] {
        for (int i = 0; i < inputCount; ++i)
            vqDestroyArray(const_cast<vqArray_tag*>(inputs[i]));
    });
    const auto add = [&inputs, &inputCount](vqArray_tag* array) {
        vqSetArrayScope(array, 0);
        inputs[inputCount++] = array;
    };
    add(omCreateTESKScalar(std::move(object)));
    add(vqCreateString(name));
    if (value)
        add(vqCreateSharedCopyNotOnArrayList(value));

    // A slot also when no output is asked for: a method that gives one anyway hands it over
    // there instead of leaving it with the calling road.
    vqArray_tag* output = nullptr;
    omCallMethod(
        cls->getClassID(), COSNameID(methodName), client, outputCount, &output, inputCount, inputs, false);
    return output;
}

void invokeSetWithValue(COSClass* cls, const COSClient* client, COSInterfacePtr object, const char* name,
    const vqArray_tag* value)
{
    // A method that returns something anyway: it is nobody's output.
    vqDestroyArray(
        callUnknownPropHandlerMethod(cls, client, std::move(object), "setUnknownPropValue", name, value, 0));
}

vqArray_tag* invokeSetReturnAllPossibleValues(
    COSClass* cls, const COSClient* client, COSInterfacePtr object, const char* name)
{
    vqArray_tag* output = callUnknownPropHandlerMethod(
        cls, client, std::move(object), "setUnknownPropValue", name, nullptr, 1);
    if (!output)
        vqErrMsgId(component_DOVRIK::catalog_class::key_MustReturnCell(name));
    vqSetArrayScope(output, 0);
    const ScopeExit freeOutput([output] { vqDestroyArray(output); });
    const vqClassID id = output->classID();
    if (id != vqCellClass && id != vqStructClass && id != vqObjectClass)
        vqErrMsgId(component_DOVRIK::catalog_class::key_InvalidReturnValue(
            "setUnknownPropValue", vqGetClassName(output), "cell"));
    return vqCreateSharedDataCopy(output);
}

} // namespace tesk
