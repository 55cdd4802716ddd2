#include "classfiles/MConstructorMI.h"

#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classfiles/ConstructorOutput.h"

namespace tesk {

void MConstructorMI::invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
    const COSValue* inputs) const
{
    // The call resolves the function first.
    ConstructorOutput output(outputCount, outputs);
    MScopedMethodInfo::invoke(client, outputCount, output.outputs(), inputCount, inputs);
    output.fillFromRecord();
}

void MConstructorMI::setAbstract(bool)
{
    const char* const className = getClassName();
    vqErrMsgId(component_DOVRIK::catalog_class::key_abstractConstructor(className ? className : ""));
}

} // namespace tesk
