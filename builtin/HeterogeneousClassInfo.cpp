#include "builtin/HeterogeneousClassInfo.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>

namespace tesk {

namespace {

char const* const kMixinClassID = "dovrik.mixin.Heterogeneous";
char const* const kArrayMethod = "Heterogeneous array method";

/// Inputs by type name, then the mixin as the one output.
COSMethodSignature* makeSignature(std::initializer_list<char const*> inputTypes, bool variableInputs)
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    for (char const* type : inputTypes)
        signature->addInput(COSNameID(type));
    if (variableInputs)
        signature->setVariableInputs();
    signature->addOutput(COSNameID(kMixinClassID));
    return signature.release();
}

[[noreturn]] void unavailable(char const* operation)
{
    throw std::logic_error(std::string(operation) + " is not available yet");
}

} // namespace

HeterogeneousClassInfo::~HeterogeneousClassInfo() = default;

void HeterogeneousClassInfo::initializeClass(COSClass* cls, COSClient const* /*client*/)
{
    // Each description is the class's from the call on.
    cls->addMethod(new HetCatMI(cls));
    cls->addMethod(new HetVertcatMI(cls));
    cls->addMethod(new HetHorzcatMI(cls));
    cls->addMethod(new HetGetDefaultScalarElementMI(cls));
}

HetMethodsBaseMI::HetMethodsBaseMI(COSClass* cls, char const* name, COSMethodSignature* signature,
    char const* description, char const* detailedDescription)
    : class_(cls)
    , name_(name)
    , signature_(signature)
    , description_(description)
    , detailedDescription_(detailedDescription)
{
}

HetMethodsBaseMI::~HetMethodsBaseMI() = default;

HetCatMI::HetCatMI(COSClass* cls)
    : HetMethodsBaseMI(cls, "cat", makeSignature({ "double", "any", "any" }, true),
        "Heterogeneous concatenation", kArrayMethod)
{
}

void HetCatMI::invoke(COSClient const*, int&, COSValue*, int, COSValue const*) const
{
    unavailable("HetCatMI::invoke");
}

HetVertcatMI::HetVertcatMI(COSClass* cls)
    : HetMethodsBaseMI(cls, "vertcat", makeSignature({ "any", "any" }, true),
        "Heterogeneous vertical concatenation", kArrayMethod)
{
}

void HetVertcatMI::invoke(COSClient const*, int&, COSValue*, int, COSValue const*) const
{
    unavailable("HetVertcatMI::invoke");
}

HetHorzcatMI::HetHorzcatMI(COSClass* cls)
    : HetMethodsBaseMI(cls, "horzcat", makeSignature({ "any", "any" }, true),
        "Heterogeneous horizontal concatenation", kArrayMethod)
{
}

void HetHorzcatMI::invoke(COSClient const*, int&, COSValue*, int, COSValue const*) const
{
    unavailable("HetHorzcatMI::invoke");
}

HetGetDefaultScalarElementMI::HetGetDefaultScalarElementMI(COSClass* cls)
    : HetMethodsBaseMI(cls, "getDefaultScalarElement", makeSignature({}, false),
        "Return default scalar element for array expansion", kArrayMethod)
{
}

void HetGetDefaultScalarElementMI::invoke(COSClient const*, int&, COSValue*, int, COSValue const*) const
{
    unavailable("HetGetDefaultScalarElementMI::invoke");
}

} // namespace tesk
