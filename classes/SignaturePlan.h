// SignaturePlan: the type lookups of a kept library method's argument and result slots.
#pragma once

#include <cstdint>

#include <boost/container/small_vector.hpp>

#include <tesk/COSNameID.h>

#include "foundation/COSContextI.h"

namespace tesk {

class COSDataType;
class COSMethodSignature;
class COSTypeConversion;

/// What a library method's signature and the type repository answer for each declared slot,
/// asked the first time a call needs it and kept with the method. The signature's answers hold
/// while the kept method stands; the repository's while the type generation has not moved since
/// the plan was reset (after that they are asked every time, also by a call that changed a type
/// half-way). Slots past the declared ones (variable lists) are asked every time.
class SignaturePlan {
public:
    /// Forgets every answer and takes the signature's counts; sizes the slots, so that the
    /// calls using the plan allocate nothing (nor the reset, up to four slots each way).
    /// Null: no signature.
    void reset(const COSMethodSignature* signature);

    const COSMethodSignature* getSignature() const { return signature_; }
    bool isVariableInputs() const { return variableInputs_; }
    bool isVariableOutputs() const { return variableOutputs_; }
    std::int32_t getNumberOfRequiredInputs() const { return requiredInputs_; }
    std::int32_t getNumberOfInputs() const { return inputCount_; }
    std::int32_t getNumberOfOutputs() const { return outputCount_; }

    /// The answers stay valid until the plan is reset; one for a slot past the declared ones
    /// only until the next such question.
    const COSNameID& inputType(std::int32_t index) { return typeName(inputs_, true, index); }
    const COSNameID& outputType(std::int32_t index) { return typeName(outputs_, false, index); }
    /// The data type registered under the slot's type name, or null.
    COSDataType* inputDataType(std::int32_t index) { return dataType(inputs_, true, index); }
    COSDataType* outputDataType(std::int32_t index) { return dataType(outputs_, false, index); }
    /// True when a value of the slot's data type needs no destroy (destroysNothing): a caller
    /// drops it without the call.
    bool inputOwnsNothing(std::int32_t index) { return ownsNothing(inputs_, true, index); }
    bool outputOwnsNothing(std::int32_t index) { return ownsNothing(outputs_, false, index); }
    /// The conversion from the type any to the slot's type, or null.
    COSTypeConversion* inputConversion(std::int32_t index, const COSNameID& any)
    {
        return conversion(inputs_, true, index, any);
    }
    COSTypeConversion* outputConversion(std::int32_t index, const COSNameID& any)
    {
        return conversion(outputs_, false, index, any);
    }

    /// The answers kept for one declared slot.
    struct Slot {
        bool nameKnown = false;
        bool typeKnown = false;
        bool conversionKnown = false;
        /// Kept with type.
        bool ownsNothing = false;
        /// Kept with type: a value of it needs no check (checksNothing).
        bool checksNothing = false;
        /// The three answers are kept.
        bool allKnown = false;
        COSNameID name;
        COSDataType* type = nullptr;
        COSTypeConversion* conversion = nullptr;
    };
    /// The declared slot when every answer of it is kept and valid, so that a call reads them
    /// in one step; null otherwise (ask the questions above).
    const Slot* knownInput(std::int32_t index) { return knownSlot(inputs_, index); }
    const Slot* knownOutput(std::int32_t index) { return knownSlot(outputs_, index); }

private:
    using Slots = boost::container::small_vector<Slot, 4>;

    /// The declared slot, or null past the declared ones.
    static Slot* slotAt(Slots& slots, std::int32_t index)
    {
        return index >= 0 && static_cast<std::size_t>(index) < slots.size()
            ? &slots[static_cast<std::size_t>(index)]
            : nullptr;
    }
    // The answer kept, else the question asked (and the answer kept for a declared slot).
    const COSNameID& typeName(Slots& slots, bool input, std::int32_t index)
    {
        Slot* slot = slotAt(slots, index);
        return slot && slot->nameKnown ? slot->name : askTypeName(slot, input, index);
    }
    /// The declared slot whose repository answers may be kept, or null.
    Slot* typedSlotAt(Slots& slots, std::int32_t index) const
    {
        return typeGeneration_ == COSContextI::getTypeGeneration() ? slotAt(slots, index) : nullptr;
    }
    const Slot* knownSlot(Slots& slots, std::int32_t index) const
    {
        const Slot* slot = typedSlotAt(slots, index);
        return slot && slot->allKnown ? slot : nullptr;
    }
    COSDataType* dataType(Slots& slots, bool input, std::int32_t index)
    {
        Slot* slot = typedSlotAt(slots, index);
        return slot && slot->typeKnown ? slot->type : askDataType(slot, typeName(slots, input, index));
    }
    bool ownsNothing(Slots& slots, bool input, std::int32_t index)
    {
        Slot* slot = typedSlotAt(slots, index);
        return slot && slot->typeKnown ? slot->ownsNothing
                                       : askOwnsNothing(slot, typeName(slots, input, index));
    }
    COSTypeConversion* conversion(Slots& slots, bool input, std::int32_t index, const COSNameID& any)
    {
        Slot* slot = typedSlotAt(slots, index);
        return slot && slot->conversionKnown ? slot->conversion
                                             : askConversion(slot, any, typeName(slots, input, index));
    }
    static void noteAllKnown(Slot& slot);
    const COSNameID& askTypeName(Slot* slot, bool input, std::int32_t index);
    static COSDataType* askDataType(Slot* slot, const COSNameID& typeName);
    static bool askOwnsNothing(Slot* slot, const COSNameID& typeName);
    static COSTypeConversion* askConversion(Slot* slot, const COSNameID& any, const COSNameID& typeName);

    const COSMethodSignature* signature_ = nullptr;
    bool variableInputs_ = false;
    bool variableOutputs_ = false;
    std::int32_t requiredInputs_ = 0;
    std::int32_t inputCount_ = 0;
    std::int32_t outputCount_ = 0;
    std::uint64_t typeGeneration_ = 0;
    Slots inputs_;
    Slots outputs_;
    /// The type name of the last slot past the declared ones that was asked for.
    COSNameID spare_;
};

} // namespace tesk
