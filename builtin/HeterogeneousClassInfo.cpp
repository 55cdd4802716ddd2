/*
 * Sets up the mixin class with its four methods and carries out their calls. At class setup one
 * description object is made for each method, with a signature from makeSignature, and handed to
 * the class. The three concatenation methods pass their inputs to concatenationCommonSteps and
 * store the one value it gives back. The default element method ignores its inputs: it works from
 * the calling client's class, finds the root of that class's hierarchy and constructs an object of
 * the root.
 */
#include "builtin/HeterogeneousClassInfo.h"

#include <initializer_list>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSClient.h>
#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>
#include <tesk/omCallMethod.h>
#include <vq/vq.h>

#include "builtin/concatenationCommonSteps.h"
#include "classes/COSClassI.h"

namespace tesk {

namespace {

const char* const kMixinClassID = "dovrik.mixin.Heterogeneous";
const char* const kArrayMethod = "Heterogeneous array method";

/// Inputs by type name, then the mixin as the one output.
COSMethodSignature* makeSignature(std::initializer_list<const char*> inputTypes, bool variableInputs)
{
    // Held by a unique_ptr while inputs and output are added, so an exception on the way frees it;
    // release then hands it to the caller, and HetMethodsBaseMI takes it into a unique_ptr of its
    // own.
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    // For cat this names a double and two values of type any before the open tail; the empty list
    // of getDefaultScalarElement adds no input.
    for (const char* type : inputTypes)
        signature->addInput(COSNameID(type));
    if (variableInputs)
        signature->setVariableInputs();
    signature->addOutput(COSNameID(kMixinClassID));
    return signature.release();
}

} // namespace

HeterogeneousClassInfo::~HeterogeneousClassInfo() = default;

void HeterogeneousClassInfo::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    // Each description is the class's from the call on.
    cls->addMethod(new HetCatMI(cls));
    cls->addMethod(new HetVertcatMI(cls));
    cls->addMethod(new HetHorzcatMI(cls));
    cls->addMethod(new HetGetDefaultScalarElementMI(cls));
}

HetMethodsBaseMI::HetMethodsBaseMI(COSClass* cls, const char* name, COSMethodSignature* signature,
    const char* description, const char* detailedDescription)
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

void HetCatMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    outputs[0] = COSValue(concatenationCommonSteps(inputCount, inputs, "cat"));
    outputCount = 1;
}

HetVertcatMI::HetVertcatMI(COSClass* cls)
    : HetMethodsBaseMI(cls, "vertcat", makeSignature({ "any", "any" }, true),
        "Heterogeneous vertical concatenation", kArrayMethod)
{
}

void HetVertcatMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    outputs[0] = COSValue(concatenationCommonSteps(inputCount, inputs, "vertcat"));
    outputCount = 1;
}

HetHorzcatMI::HetHorzcatMI(COSClass* cls)
    : HetMethodsBaseMI(cls, "horzcat", makeSignature({ "any", "any" }, true),
        "Heterogeneous horizontal concatenation", kArrayMethod)
{
}

void HetHorzcatMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    outputs[0] = COSValue(concatenationCommonSteps(inputCount, inputs, "horzcat"));
    outputCount = 1;
}

HetGetDefaultScalarElementMI::HetGetDefaultScalarElementMI(COSClass* cls)
    : HetMethodsBaseMI(cls, "getDefaultScalarElement", makeSignature({}, false),
        "Return default scalar element for array expansion", kArrayMethod)
{
}

void HetGetDefaultScalarElementMI::invoke(
    const COSClient* client, int& outputCount, COSValue* outputs, int, const COSValue*) const
{
    namespace keys = component_DOVRIK::catalog_class;
    // The class asked about is the caller's own: a standard client names none, and a class
    // outside every hierarchy has no root to build.
    const COSNameID classID = client ? client->getClassID() : COSNameID();
    // An empty ID never reaches igetClass. A class that is not found, or that has no heterogeneous
    // superclass, leaves root null; otherwise the first entry of the list is taken as the root.
    COSClassI* cls = classID.isEmpty() ? nullptr : COSClassI::igetClass(classID, false);
    COSClassI* root = cls && !cls->getHeterogeneousSuperclasses().empty()
        ? COSClassI::igetClass(cls->getHeterogeneousSuperclasses().front(), false)
        : nullptr;
    if (!root)
        vqErrMsgId(keys::key_InvalidHeterogeneousArray());
    // The error call above has to leave the method, since root is dereferenced from here on. An
    // abstract root cannot be constructed, so it ends in an error naming the asking class first
    // and the root second.
    if (root->isAbstract())
        vqErrMsgId(keys::key_MissingGetDefaultScalarElement(classID.getText(), root->getClassID().getText()));
    // The root is constructed with zero arguments and under the public client, not under the
    // client that made the call.
    outputs[0] = COSValue(omConstructObjectWithClient(root->getClassID(), 0, nullptr, COSGetPublicClient()));
    outputCount = 1;
}

} // namespace tesk
