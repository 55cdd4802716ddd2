// Rules that resolution and invocation share.
#pragma once

#include <tesk/COSDictionary.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "classes/SignaturePlan.h"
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

/// The data type registered under the type name, or null.
inline COSDataType* dataTypeOf(const COSNameID& typeName)
{
    return cosiToType(COSTypeRepository::getType(typeName));
}

/// The class is a heterogeneous hierarchy; the mixin's name is only queried,
/// so a process that never made the mixin has none.
inline bool derivesFromHeterogeneous(COSClassI* cls)
{
    if (!cls)
        return false;
    const COSNameID mixin = COSDictionary::queryNameID("dovrik.mixin.Heterogeneous");
    return !mixin.isEmpty() && cls->isDerivedFrom(mixin);
}

} // namespace tesk
