#include "display/EnumerationCharConversionMI.h"

#include <memory>
#include <string>

#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"

namespace tesk {

namespace {

/// "1x3", "2x2x2": the size of an array as the environment writes it.
std::string sizeText(const vqArray_tag* array)
{
    const std::size_t count = vqGetNumberOfDimensions(array);
    const std::size_t* dims = vqGetDims(array);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            text += 'x';
        text += std::to_string(dims[i]);
    }
    return text;
}

} // namespace

EnumerationCharConversionMI::EnumerationCharConversionMI(COSClassI* cls)
    : cls_(cls)
    , signature_(COSMethodSignature::createMethodSignature())
{
    signature_->addInput(cls->getClassID());
    signature_->addOutput(COSNameID("string"));
}

EnumerationCharConversionMI::~EnumerationCharConversionMI() = default;

void EnumerationCharConversionMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    vqArray_tag* value = omGetUnderlyingArray(pointerValue<vqArray_tag*>(inputs[0]));
    std::string text;
    if (vqIsScalar(value)) {
        text = cls_->getEnumNameFromValue(value, 0);
    } else {
        const char* name = cls_->getName();
        text = sizeText(value) + " " + (name ? name : "");
    }
    char* copy = utStrdup(text.c_str());
    if (!copy)
        throw COSOutOfMemoryException();
    outputs[0] = COSValue(copy);
    outputCount = 1;
}

} // namespace tesk
