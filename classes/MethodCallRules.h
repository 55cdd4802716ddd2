// Rules that resolution and invocation share.
#pragma once

#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "classes/SignaturePlan.h"
#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

/// The most outputs and inputs a method takes; variable lists take any number.
struct MethodMaxima {
    static constexpr int kUnlimited = 2147483647;
    int outputs;
    int inputs;
};

/// From a signature or the plan that answers for it; none means no limits.
template <class Declared>
MethodMaxima maximaOfDeclared(const Declared* declared)
{
    if (!declared)
        return { MethodMaxima::kUnlimited, MethodMaxima::kUnlimited };
    return { declared->isVariableOutputs() ? MethodMaxima::kUnlimited : declared->getNumberOfOutputs(),
        declared->isVariableInputs() ? MethodMaxima::kUnlimited : declared->getNumberOfInputs() };
}

inline MethodMaxima maximaOf(const COSMethodInfo* method)
{
    return maximaOfDeclared(method->getMethodSignature());
}

inline MethodMaxima maximaOf(const SignaturePlan& plan)
{
    return maximaOfDeclared(plan.getSignature() ? &plan : nullptr);
}

/// A call of these counts is one the declared signature (or plan) takes: a variable list takes
/// any number.
template <class Declared>
bool countsFit(const Declared& declared, std::int32_t outputCount, std::int32_t inputCount)
{
    return (declared.isVariableInputs()
               || (declared.getNumberOfRequiredInputs() <= inputCount
                   && declared.getNumberOfInputs() >= inputCount))
        && (declared.isVariableOutputs() || declared.getNumberOfOutputs() >= outputCount);
}

/// The data type registered under the type name, or null.
inline COSDataType* dataTypeOf(const COSNameID& typeName)
{
    // A global type hangs under the type list, which keeps it: reading it needs no count, and
    // giving a count back walks its parents. Other names take the road that may load a package.
    if (COSInterface* object = COSContextI::igetThreadContext()->getTypeRepository().findType(typeName))
        return cosiToType(object);
    return cosiToType(COSTypeRepository::getType(typeName));
}

/// The class is a heterogeneous hierarchy. Every class build interns the mixin's name for
/// good, so the name that every call asks for is the interned one, not a search of the
/// dictionary.
inline bool derivesFromHeterogeneous(COSClassI* cls)
{
    return cls && cls->isDerivedFrom(COSClassI::heterogeneousMixinID());
}

} // namespace tesk
