#include "classes/SignaturePlan.h"

#include <algorithm>

#include <tesk/COSMethodSignature.h>
#include <tesk/COSTypeRepository.h>

#include "classes/MethodCallRules.h"

namespace tesk {

void SignaturePlan::reset(const COSMethodSignature* signature)
{
    signature_ = signature;
    variableInputs_ = signature && signature->isVariableInputs();
    variableOutputs_ = signature && signature->isVariableOutputs();
    requiredInputs_ = signature ? signature->getNumberOfRequiredInputs() : 0;
    inputCount_ = signature ? signature->getNumberOfInputs() : 0;
    outputCount_ = signature ? signature->getNumberOfOutputs() : 0;
    inputs_.assign(static_cast<std::size_t>(std::max(inputCount_, 0)), Slot());
    outputs_.assign(static_cast<std::size_t>(std::max(outputCount_, 0)), Slot());
}

SignaturePlan::Slot* SignaturePlan::slotAt(std::vector<Slot>& slots, std::int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < slots.size()
        ? &slots[static_cast<std::size_t>(index)]
        : nullptr;
}

COSNameID SignaturePlan::typeName(std::vector<Slot>& slots, bool input, std::int32_t index)
{
    Slot* slot = slotAt(slots, index);
    if (slot && slot->nameKnown)
        return slot->name;
    COSNameID name;
    if (signature_)
        name = input ? signature_->getInputType(index) : signature_->getOutputType(index);
    if (slot) {
        slot->name = name;
        slot->nameKnown = true;
    }
    return name;
}

COSDataType* SignaturePlan::dataType(std::vector<Slot>& slots, bool input, std::int32_t index)
{
    Slot* slot = slotAt(slots, index);
    if (slot && slot->typeKnown)
        return slot->type;
    COSDataType* type = dataTypeOf(typeName(slots, input, index));
    if (slot) {
        slot->type = type;
        slot->typeKnown = true;
    }
    return type;
}

COSTypeConversion* SignaturePlan::conversion(
    std::vector<Slot>& slots, bool input, std::int32_t index, const COSNameID& any)
{
    Slot* slot = slotAt(slots, index);
    if (slot && slot->conversionKnown)
        return slot->conversion;
    COSTypeConversion* found = COSTypeRepository::getConversion(any, typeName(slots, input, index));
    if (slot) {
        slot->conversion = found;
        slot->conversionKnown = true;
    }
    return found;
}

} // namespace tesk
