#include "meta/ClassLookupMI.h"

#include <tesk/COSMethodSignature.h>
#include <tesk/teskGetMetaClassFromName.h>

#include "classes/COSClassI.h"
#include "meta/cellOfMetaObjects.h"

namespace tesk {

void ClassFromNameMI::addArguments(COSMethodSignature& signature) const
{
    signature.addInput(COSNameID("string"));
    signature.addOutput(COSNameID("meta.class"));
}

void ClassFromNameMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    const char* name = inputCount > 0 ? pointerValue<const char*>(inputs[0]) : nullptr;
    outputs[0] = COSValue(teskGetMetaClassFromName(name));
    outputCount = 1;
}

void ClassGetAllClassesMI::addArguments(COSMethodSignature& signature) const
{
    signature.addOutput(COSNameID("cell"));
}

void ClassGetAllClassesMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int, const COSValue*) const
{
    outputs[0] = COSValue(cellOfMetaObjects(&COSClassI::igetAllClasses, [](COSInterface*) { return true; }));
    outputCount = 1;
}

} // namespace tesk
