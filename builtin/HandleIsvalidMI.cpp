/*
 * Answers, element by element, whether an array holds live objects: invoke starts from a logical
 * array of the input's dimensions and overwrites its entries only when the input is an object
 * array.
 */
#include "builtin/HandleIsvalidMI.h"

#include <cstddef>

#include <tesk/COSInterface.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/omObjectArrayI.h"

namespace tesk {

HandleIsvalidMI::HandleIsvalidMI() = default;
HandleIsvalidMI::~HandleIsvalidMI() = default;

COSMethodSignature* HandleIsvalidMI::getMethodSignature() const
{
    // Built in a local pointer and stored only when complete, so an exception part way leaves the
    // member empty and the next call starts again.
    if (!signature_) {
        std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
        signature->addInput(COSNameID("handle"), COSString("obj"));
        signature->addOutput(COSNameID("logical"), COSString("validity"));
        signature_ = std::move(signature);
    }
    return signature_.get();
}

void HandleIsvalidMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    const vqArray_tag* array = pointerValue<vqArray_tag*>(inputs[0]);
    vqArray_tag* result = vqCreateLogicalArray(vqGetNumberOfDimensions(array), vqGetDims(array));
    // Any other array holds no objects (a meta-data array's word is no reference): all false.
    if (isObjectArray(array)) {
        const std::size_t count = vqGetNumberOfElements(result);
        bool* values = vqGetLogicals(result);
        for (std::size_t i = 0; i < count; ++i) {
            const COSInterfacePtr object = omGetArrayElement(array, i);
            // A null element gives false before the pointer is used, and an object stops being
            // valid as soon as its destruction begins, not once it has ended.
            values[i] = object && !object->isBeingDestroyed();
        }
    }
    outputs[0] = COSValue(result);
    outputCount = 1;
}

} // namespace tesk
