#include "meta/ClassOpMI.h"

#include <algorithm>
#include <cstddef>

#include <tesk/COSMethodSignature.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

/// The array library's numbered error for operands whose sizes do not agree.
constexpr int kSizesMustAgree = 10;

/// The class of the element's meta object; null for an empty slot or a meta object whose class
/// has gone.
COSClassI* classAt(const vqArray_tag* array, std::size_t index)
{
    return cosiToClass(cosiGetArrayElement(array, index));
}

bool sameSize(const vqArray_tag* a, const vqArray_tag* b)
{
    const std::size_t count = vqGetNumberOfDimensions(a);
    return count == vqGetNumberOfDimensions(b)
        && std::equal(vqGetDims(a), vqGetDims(a) + count, vqGetDims(b));
}

} // namespace

void ClassOpMI::addArguments(COSMethodSignature& signature) const
{
    const COSNameID metaClass("meta.class");
    signature.addInput(metaClass);
    signature.addInput(metaClass);
    signature.addOutput(COSNameID("logical"));
}

void ClassOpMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    const vqArray_tag* a = inputCount > 0 ? pointerValue<const vqArray_tag*>(inputs[0]) : nullptr;
    const vqArray_tag* b = inputCount > 1 ? pointerValue<const vqArray_tag*>(inputs[1]) : nullptr;
    // A null operand has no elements.
    const std::size_t countA = vqGetNumberOfElements(a);
    const std::size_t countB = vqGetNumberOfElements(b);

    const bool same = countA != 0 && countB != 0 && sameSize(a, b);
    vqArray_tag* result = nullptr;
    if (countA == 0 && countB == 0) {
        const std::size_t empty[] = { 0, 0 };
        result = vqCreateLogicalArray(2, empty);
    } else if (countA == 0 || countB == 0 || (!same && countA != 1 && countB != 1)) {
        vqErrMsg(kSizesMustAgree);
    } else {
        // Of different sizes, the scalar side is compared with every element of the other.
        const bool expandA = !same && countA == 1;
        const bool expandB = !same && !expandA;
        const vqArray_tag* shape = expandA ? b : a;
        result = vqCreateLogicalArray(vqGetNumberOfDimensions(shape), vqGetDims(shape));
        OnFailure dropResult([result] { vqDestroyArray(result); });
        COSClassI* const scalarA = expandA ? classAt(a, 0) : nullptr;
        COSClassI* const scalarB = expandB ? classAt(b, 0) : nullptr;
        bool* values = vqGetLogicals(result);
        for (std::size_t i = 0, count = vqGetNumberOfElements(result); i < count; ++i) {
            COSClassI* left = expandA ? scalarA : classAt(a, i);
            COSClassI* right = expandB ? scalarB : classAt(b, i);
            values[i] = left && right && op(left, right);
        }
        dropResult.dismiss();
    }
    outputs[0] = COSValue(result);
    outputCount = 1;
}

bool ClassEqMI::op(COSClassI* left, COSClassI* right) const
{
    return left->getClassID() == right->getClassID();
}

bool ClassNeMI::op(COSClassI* left, COSClassI* right) const
{
    return left->getClassID() != right->getClassID();
}

bool ClassLtMI::op(COSClassI* left, COSClassI* right) const
{
    return left->isDerivedFrom(right->getClassID()) && left->getClassID() != right->getClassID();
}

bool ClassGtMI::op(COSClassI* left, COSClassI* right) const
{
    return right->isDerivedFrom(left->getClassID()) && left->getClassID() != right->getClassID();
}

bool ClassLeMI::op(COSClassI* left, COSClassI* right) const
{
    return left->isDerivedFrom(right->getClassID());
}

bool ClassGeMI::op(COSClassI* left, COSClassI* right) const
{
    return right->isDerivedFrom(left->getClassID());
}

} // namespace tesk
