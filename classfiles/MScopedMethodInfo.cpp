#include "classfiles/MScopedMethodInfo.h"

#include <memory>

#include <tesk/COSMethodSignature.h>
#include <tesk/omObjectArray.h>

#include "classfiles/MDefinedClassInfo.h"
#include "dispatcher/LanguageModule.h"

namespace tesk {

namespace {

using AddUnnamed = void (COSMethodSignature::*)(COSNameID);
using AddNamed = void (COSMethodSignature::*)(COSNameID, COSString);

/// Adds one side of the signature; answers whether it repeats its last argument.
bool addArguments(COSMethodSignature& signature, AddUnnamed addUnnamed, AddNamed addNamed,
    const std::vector<COSNameID>& names, const std::vector<COSNameID>& types, const COSNameID& variableName)
{
    // Types without names: the file gave types only, and nothing marks a repeated argument.
    if (types.size() > names.size()) {
        for (const COSNameID& type : types)
            (signature.*addUnnamed)(type);
        return false;
    }
    const bool typed = types.size() == names.size();
    const COSNameID any("any");
    for (std::size_t i = 0; i < names.size(); ++i)
        (signature.*addNamed)(typed ? types[i] : any, COSString(names[i]));
    return !names.empty() && names.back() == variableName;
}

} // namespace

MScopedMethodInfo::MScopedMethodInfo(COSString name, const char* functionName, Mlm_DOVRIK_fn* loadModule)
    : COSGenericMethodI(std::move(name), kLanguageDefinedKind)
    , functionName_(functionName)
    , pathGeneration_(getDispatcherPathGeneration())
{
    if (loadModule) {
        register_with(loadModule);
        loadModule_ = loadModule;
    }
}

MScopedMethodInfo::~MScopedMethodInfo()
{
    unregister();
    loadModule_ = nullptr;
}

void MScopedMethodInfo::createSignature(const std::vector<COSNameID>& outputNames,
    const std::vector<COSNameID>& outputTypes, const std::vector<COSNameID>& inputNames,
    const std::vector<COSNameID>& inputTypes)
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    if (addArguments(*signature, &COSMethodSignature::addInput, &COSMethodSignature::addInput, inputNames,
            inputTypes, MDefinedClassInfo::getVararginName()))
        signature->setVariableInputs();
    if (addArguments(*signature, &COSMethodSignature::addOutput, &COSMethodSignature::addOutput, outputNames,
            outputTypes, MDefinedClassInfo::getVarargoutName()))
        signature->setVariableOutputs();
    setMethodSignature(signature.release());
}

} // namespace tesk
