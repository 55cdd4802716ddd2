// COSMethodSignature: the ordered inputs and outputs of a method.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/Enumeration.h>
#include <tesk/Export.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

/// Each input and output has the name ID of its data type and a display
/// name; trailing inputs may be optional, and the last input or output may
/// repeat. Builders append in declaration order and then set the flags; a
/// signature is only read afterwards. Its holder deletes it.
class TESK_API COSMethodSignature : public ZeroFilledNew {
public:
    /// A new empty signature (no inputs or outputs, nothing optional or
    /// variable) that the caller owns.
    [[nodiscard]] static COSMethodSignature* createMethodSignature();

    COSMethodSignature() = default;
    COSMethodSignature(const COSMethodSignature&) = delete;
    COSMethodSignature& operator=(const COSMethodSignature&) = delete;
    virtual ~COSMethodSignature();

    virtual int getNumberOfInputs() const = 0;
    /// The inputs minus the optional ones.
    virtual int getNumberOfRequiredInputs() const = 0;
    virtual int getNumberOfOptionalInputs() const = 0;
    virtual int getNumberOfOutputs() const = 0;
    // The four list enumerations walk the signature's own lists: they stay
    // valid only while the signature is not changed.
    virtual Enumeration<COSNameID> getInputTypes() const = 0;
    /// With variable inputs, an index at or past the end gives the last
    /// input's type; any other index outside the list gives the empty name ID.
    virtual COSNameID getInputType(int i) const = 0;
    virtual Enumeration<COSNameID> getOutputTypes() const = 0;
    /// As getInputType, for the outputs.
    virtual COSNameID getOutputType(int i) const = 0;
    virtual Enumeration<COSString> getInputNames() const = 0;
    virtual Enumeration<COSString> getOutputNames() const = 0;
    virtual bool isVariableInputs() const = 0;
    virtual bool isVariableOutputs() const = 0;
    /// Same variable flags and the same input and output types in the same
    /// order; names and the optional count do not count. Null is unequal.
    virtual bool isEqual(const COSMethodSignature* other) const = 0;
    bool isEqual(const COSMethodSignature& other) const { return isEqual(&other); }
    virtual void addInput(COSNameID type, COSString name) = 0;
    /// Named "rhs" and the number of inputs named so far: rhs0, rhs1, ...
    virtual void addInput(COSNameID type) = 0;
    virtual void addOutput(COSNameID type, COSString name) = 0;
    /// Named "lhs" and the number of outputs named so far: lhs0, lhs1, ...
    virtual void addOutput(COSNameID type) = 0;
    /// The flag cannot be cleared again.
    virtual void setVariableInputs() = 0;
    virtual void setNumberOfOptionalInputs(int n) = 0;
    virtual void setVariableOutputs() = 0;
};

} // namespace tesk
