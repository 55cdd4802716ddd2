// COSMethodSignatureI: the one implementation of COSMethodSignature.
#pragma once

#include <vector>

#include <tesk/COSMethodSignature.h>

namespace tesk {

/// Keeps the four lists side by side: types and names of the inputs, and of
/// the outputs.
class COSMethodSignatureI : public COSMethodSignature {
public:
    using COSMethodSignature::isEqual;

    int getNumberOfInputs() const override { return static_cast<int>(inputTypes_.size()); }
    int getNumberOfRequiredInputs() const override { return getNumberOfInputs() - optionalInputs_; }
    int getNumberOfOptionalInputs() const override { return optionalInputs_; }
    int getNumberOfOutputs() const override { return static_cast<int>(outputTypes_.size()); }
    Enumeration<COSNameID> getInputTypes() const override;
    COSNameID getInputType(int i) const override;
    Enumeration<COSNameID> getOutputTypes() const override;
    COSNameID getOutputType(int i) const override;
    Enumeration<COSString> getInputNames() const override;
    Enumeration<COSString> getOutputNames() const override;
    bool isVariableInputs() const override { return variableInputs_; }
    bool isVariableOutputs() const override { return variableOutputs_; }
    bool isEqual(const COSMethodSignature* other) const override;
    void addInput(COSNameID type, COSString name) override;
    void addInput(COSNameID type) override;
    void addOutput(COSNameID type, COSString name) override;
    void addOutput(COSNameID type) override;
    void setVariableInputs() override { variableInputs_ = true; }
    /// Raises OptionalInputCount for a count below zero or above the number of inputs.
    void setNumberOfOptionalInputs(int n) override;
    void setVariableOutputs() override { variableOutputs_ = true; }

private:
    std::vector<COSNameID> inputTypes_;
    std::vector<COSNameID> outputTypes_;
    std::vector<COSString> inputNames_;
    std::vector<COSString> outputNames_;
    bool variableInputs_ = false;
    bool variableOutputs_ = false;
    int optionalInputs_ = 0;
};

} // namespace tesk
