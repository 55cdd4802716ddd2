#include "meta/ClassLookupMI.h"

#include <cstddef>

#include <tesk/COSIterator.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskGetMetaClassFromName.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/ScopeExit.h"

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
    std::size_t count = 0;
    for (COSIterator classes = COSClassI::igetAllClasses(); classes.hasMoreElements(); classes.nextElement())
        ++count;
    vqArray_tag* cell = vqCreateCellMatrix(count, 1);
    OnFailure dropCell([cell] { vqDestroyArray(cell); });
    // The second walk never writes past the cells the first one counted.
    COSIterator classes = COSClassI::igetAllClasses();
    for (std::size_t i = 0; i < count && classes.hasMoreElements(); ++i)
        vqSetCell(cell, i, omCreateScalarArray(classes.nextElement()));
    dropCell.dismiss();
    outputs[0] = COSValue(cell);
    outputCount = 1;
}

} // namespace tesk
