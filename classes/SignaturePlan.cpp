#include "classes/SignaturePlan.h"

#include <algorithm>

#include <tesk/COSMethodSignature.h>
#include <tesk/COSTypeRepository.h>

#include "classes/MethodCallRules.h"
#include "classes/ValueOwnership.h"

namespace tesk {

void SignaturePlan::reset(const COSMethodSignature* signature)
{
    signature_ = signature;
    typeGeneration_ = COSContextI::getTypeGeneration();
    variableInputs_ = signature && signature->isVariableInputs();
    variableOutputs_ = signature && signature->isVariableOutputs();
    requiredInputs_ = signature ? signature->getNumberOfRequiredInputs() : 0;
    inputCount_ = signature ? signature->getNumberOfInputs() : 0;
    outputCount_ = signature ? signature->getNumberOfOutputs() : 0;
    inputs_.assign(static_cast<std::size_t>(std::max(inputCount_, 0)), Slot());
    outputs_.assign(static_cast<std::size_t>(std::max(outputCount_, 0)), Slot());
}

void SignaturePlan::noteAllKnown(Slot& slot)
{
    slot.allKnown = slot.nameKnown && slot.typeKnown && slot.conversionKnown;
}

const COSNameID& SignaturePlan::askTypeName(Slot* slot, bool input, std::int32_t index)
{
    COSNameID& answer = slot ? slot->name : spare_;
    answer = !signature_ ? COSNameID()
        : input          ? signature_->getInputType(index)
                         : signature_->getOutputType(index);
    if (slot) {
        slot->nameKnown = true;
        noteAllKnown(*slot);
    }
    return answer;
}

COSDataType* SignaturePlan::askDataType(Slot* slot, const COSNameID& typeName)
{
    COSDataType* type = dataTypeOf(typeName);
    if (slot) {
        slot->type = type;
        slot->ownsNothing = destroysNothing(type);
        slot->checksNothing = checksNothing(type);
        slot->typeKnown = true;
        noteAllKnown(*slot);
    }
    return type;
}

bool SignaturePlan::askOwnsNothing(Slot* slot, const COSNameID& typeName)
{
    COSDataType* type = askDataType(slot, typeName);
    return slot ? slot->ownsNothing : destroysNothing(type);
}

COSTypeConversion* SignaturePlan::askConversion(Slot* slot, const COSNameID& any, const COSNameID& typeName)
{
    COSTypeConversion* found = COSTypeRepository::getConversion(any, typeName);
    if (slot) {
        slot->conversion = found;
        slot->conversionKnown = true;
        noteAllKnown(*slot);
    }
    return found;
}

} // namespace tesk
