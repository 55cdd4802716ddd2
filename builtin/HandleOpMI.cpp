/*
 * Compares two arrays element by element for object identity, with the subclass supplying the test
 * through op. invoke settles the shape first, then asks createDefaultLogical for a result already
 * holding the answer for uncompared elements. The loop overwrites that answer only when both
 * operands are object arrays of this system.
 */
#include "builtin/HandleOpMI.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

namespace tesk {

namespace {

/// The library's numbered error for operands of different sizes.
constexpr int kSizesMustAgree = 10;

bool sameDimensions(const vqArray_tag* a, const vqArray_tag* b)
{
    // The counts are compared first because std::equal reads as many entries from b as a has. A
    // 2-by-3 and a 3-by-2 array differ here although both hold six elements.
    const std::size_t count = vqGetNumberOfDimensions(a);
    if (count != vqGetNumberOfDimensions(b))
        return false;
    return std::equal(vqGetDims(a), vqGetDims(a) + count, vqGetDims(b));
}

} // namespace

HandleOpMI::HandleOpMI() = default;
HandleOpMI::~HandleOpMI() = default;

COSMethodSignature* HandleOpMI::getMethodSignature() const
{
    if (!signature_) {
        static const COSNameID any("any");
        std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
        signature->addInput(any, COSString("A"));
        signature->addInput(any, COSString("B"));
        signature->addOutput(COSNameID("logical"), COSString("TF"));
        signature_ = std::move(signature);
    }
    return signature_.get();
}

vqArray_tag* HandleOpMI::createDefaultLogical(
    unsigned long dimensionCount, const unsigned long* dimensions) const
{
    return vqCreateLogicalArray(dimensionCount, dimensions);
}

// Filled with true because ne must answer true for elements that are never compared, where eq
// leaves the base result as created.
vqArray_tag* HandleNeMI::createDefaultLogical(
    unsigned long dimensionCount, const unsigned long* dimensions) const
{
    vqArray_tag* result = HandleOpMI::createDefaultLogical(dimensionCount, dimensions);
    bool* values = vqGetLogicals(result);
    std::fill(values, values + vqGetNumberOfElements(result), true);
    return result;
}

void HandleOpMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 2)
        matrix::detail::error_minrhs();
    if (inputCount > 2)
        matrix::detail::error_maxrhs();
    vqArray_tag* a = pointerValue<vqArray_tag*>(inputs[0]);
    vqArray_tag* b = pointerValue<vqArray_tag*>(inputs[1]);
    const std::size_t countA = vqGetNumberOfElements(a);
    const std::size_t countB = vqGetNumberOfElements(b);
    const bool scalarA = countA == 1;
    const bool scalarB = countB == 1;
    if (!scalarA && !scalarB && !sameDimensions(a, b))
        vqErrMsg(kSizesMustAgree);

    // The non-scalar operand gives the shape: 1-by-1 against 2-by-3 takes b, and two scalars take
    // a. An empty operand against a scalar also gives the shape, so the result is empty and the
    // loop does not run.
    const vqArray_tag* shape = (!scalarA || scalarB) ? a : b;
    vqArray_tag* result = createDefaultLogical(vqGetNumberOfDimensions(shape), vqGetDims(shape));
    if (teskIsTESK(a) && teskIsTESK(b)) {
        const std::size_t count = vqGetNumberOfElements(result);
        bool* values = vqGetLogicals(result);
        for (std::size_t i = 0; i < count; ++i) {
            COSInterfacePtr left = omGetArrayElement(a, scalarA ? 0 : i);
            COSInterfacePtr right = omGetArrayElement(b, scalarB ? 0 : i);
            values[i] = op(left, right);
        }
    }
    outputs[0] = COSValue(result);
    outputCount = 1;
}

} // namespace tesk
