// COSMethodSignatureI: building, reading and comparing signatures.
#include "types/COSMethodSignatureI.h"

#include <cstdio>
#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <vq/vq.h>

#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

/// "rhs0", "lhs3", ...: the prefix and the number of names already there.
COSString defaultName(const char* prefix, std::size_t count)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%zu", prefix, count);
    return COSString(text);
}

/// Appends to both lists or to neither, so types and names stay paired.
void appendPair(std::vector<COSNameID>& types, std::vector<COSString>& names, COSNameID type, COSString name)
{
    translateOutOfMemory([&] { types.push_back(std::move(type)); });
    OnFailure unpair([&types] { types.pop_back(); });
    translateOutOfMemory([&] { names.push_back(std::move(name)); });
}

/// The i-th element; with a variable list, any index at or past the end is
/// the last element. Other indices outside the list give the empty name ID.
COSNameID typeAt(const std::vector<COSNameID>& types, int i, bool variable)
{
    if (i < 0 || types.empty())
        return COSNameID();
    const auto index = static_cast<std::size_t>(i);
    if (index < types.size())
        return types[index];
    return variable ? types.back() : COSNameID();
}

template <typename T>
Enumeration<T> enumerate(const std::vector<T>& list)
{
    return Enumeration<T>(new VectorEnum<T>(list));
}

} // namespace

COSMethodSignature::~COSMethodSignature() = default;

COSMethodSignature* COSMethodSignature::createMethodSignature()
{
    return new COSMethodSignatureI();
}

Enumeration<COSNameID> COSMethodSignatureI::getInputTypes() const
{
    return enumerate(inputTypes_);
}

COSNameID COSMethodSignatureI::getInputType(int i) const
{
    return typeAt(inputTypes_, i, variableInputs_);
}

Enumeration<COSNameID> COSMethodSignatureI::getOutputTypes() const
{
    return enumerate(outputTypes_);
}

COSNameID COSMethodSignatureI::getOutputType(int i) const
{
    return typeAt(outputTypes_, i, variableOutputs_);
}

Enumeration<COSString> COSMethodSignatureI::getInputNames() const
{
    return enumerate(inputNames_);
}

Enumeration<COSString> COSMethodSignatureI::getOutputNames() const
{
    return enumerate(outputNames_);
}

bool COSMethodSignatureI::isEqual(const COSMethodSignature* other) const
{
    if (other == this)
        return true;
    if (!other)
        return false;
    if (variableInputs_ != other->isVariableInputs() || variableOutputs_ != other->isVariableOutputs()
        || getNumberOfInputs() != other->getNumberOfInputs()
        || getNumberOfOutputs() != other->getNumberOfOutputs())
        return false;
    for (int i = 0; i < getNumberOfInputs(); ++i) {
        if (inputTypes_[static_cast<std::size_t>(i)] != other->getInputType(i))
            return false;
    }
    for (int i = 0; i < getNumberOfOutputs(); ++i) {
        if (outputTypes_[static_cast<std::size_t>(i)] != other->getOutputType(i))
            return false;
    }
    return true;
}

void COSMethodSignatureI::addInput(COSNameID type, COSString name)
{
    appendPair(inputTypes_, inputNames_, std::move(type), std::move(name));
}

void COSMethodSignatureI::addInput(COSNameID type)
{
    addInput(std::move(type), defaultName("rhs", inputNames_.size()));
}

void COSMethodSignatureI::addOutput(COSNameID type, COSString name)
{
    appendPair(outputTypes_, outputNames_, std::move(type), std::move(name));
}

void COSMethodSignatureI::addOutput(COSNameID type)
{
    addOutput(std::move(type), defaultName("lhs", outputNames_.size()));
}

void COSMethodSignatureI::setNumberOfOptionalInputs(int n)
{
    // Otherwise the required count would be negative or exceed the inputs there are.
    if (n < 0 || n > getNumberOfInputs())
        vqErrMsgId(component_DOVRIK::catalog_class::key_OptionalInputCount(
            std::to_string(n).c_str(), std::to_string(getNumberOfInputs()).c_str()));
    optionalInputs_ = n;
}

} // namespace tesk
