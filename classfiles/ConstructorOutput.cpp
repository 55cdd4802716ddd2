#include "classfiles/ConstructorOutput.h"

#include <vq/vq.h>

#include "classes/ConstructorInstance.h"

namespace tesk {

ConstructorOutput::ConstructorOutput(int& outputCount, COSValue* outputs)
    : outputCount_(outputCount)
    , outputs_(outputs ? outputs : &ownSlot_)
{
    // The own slot holds one output only.
    if (outputCount_ < 1 || !outputs)
        outputCount_ = 1;
    kept_ = pointerValue<vqArray_tag*>(outputs_[0]);
    if (kept_)
        vqSetArrayScope(kept_, 0);
    outputs_[0] = COSValue();
}

ConstructorOutput::~ConstructorOutput()
{
    vqDestroyArray(kept_);
    if (outputs_ == &ownSlot_) {
        vqDestroyArray(pointerValue<vqArray_tag*>(ownSlot_));
        outputCount_ = 0;
    }
}

void ConstructorOutput::fillFromRecord()
{
    if (!outputs_[0].isZero())
        return;
    ConstructorInstanceData* const record = ConstructorInstanceData::current();
    if (vqArray_tag* array = record ? record->getObjectArray() : nullptr)
        outputs_[0] = COSValue(vqCreateSharedDataCopy(array));
}

} // namespace tesk
