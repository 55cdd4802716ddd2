// Rules that resolution and invocation share.
#pragma once

#include <tesk/COSDictionary.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

/// The most outputs and inputs a method takes; variable lists take any number.
struct MethodMaxima {
    static constexpr int kUnlimited = 2147483647;
    int outputs;
    int inputs;
};

inline MethodMaxima maximaOf(const COSMethodInfo* method)
{
    const COSMethodSignature* signature = method->getMethodSignature();
    if (!signature)
        return { MethodMaxima::kUnlimited, MethodMaxima::kUnlimited };
    return { signature->isVariableOutputs() ? MethodMaxima::kUnlimited : signature->getNumberOfOutputs(),
        signature->isVariableInputs() ? MethodMaxima::kUnlimited : signature->getNumberOfInputs() };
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
