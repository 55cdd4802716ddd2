#include "host/ConnectBaseMI.h"

#include <utility>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/omObjectArrayI.h"

namespace tesk {

ConnectBaseMI::ConnectBaseMI(std::string name, const char* description, COSMethodSignature* signature)
    : name_(std::move(name))
    , description_(description)
    , signature_(signature)
{
}

ConnectBaseMI::~ConnectBaseMI() = default;

COSInterfacePtr validElementOf(const vqArray_tag* array, std::size_t index)
{
    if (!isObjectArray(array) || index >= vqGetNumberOfElements(array))
        vqErrMsgId(component_DOVRIK::catalog_class::key_InvalidHandle());
    COSInterfacePtr object = omGetArrayElement(array, index);
    if (!object || object->isDestroyed())
        vqErrMsgId(component_DOVRIK::catalog_class::key_InvalidHandle());
    return object;
}

COSInterfacePtr validObjectOf(const COSValue& input)
{
    return validElementOf(pointerValue<const vqArray_tag*>(input), 0);
}

ConnectLinkMI::ConnectLinkMI(
    std::string name, const char* description, COSMethodSignature* signature, Link link)
    : ConnectBaseMI(std::move(name), description, signature)
    , link_(link)
{
}

void ConnectLinkMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    const COSInterfacePtr object = validObjectOf(inputs[0]);
    const COSInterfacePtr linked = ((*object).*link_)();
    outputs[0]
        = COSValue(linked ? omCreateTESKScalar(linked) : omCreateTESKEmpty(object->getClass()->getClassID()));
    outputCount = 1;
}

void GetChildrenMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    const COSInterfacePtr object = validObjectOf(inputs[0]);
    std::vector<COSInterfacePtr> children;
    for (COSInterfacePtr child = object->getFirstDown(); child; child = child->getRight())
        children.push_back(child);
    COSClass* const ownClass = object->getClass();
    COSClass* const arrayClass = children.empty() ? ownClass : children.front()->getClass();
    vqArray_tag* result = omCreateTESKMatrix(children.size(), 1, arrayClass->getClassID());
    bool mixed = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        omSetArrayElement(result, i, children[i]);
        mixed = mixed || children[i]->getClass() != ownClass;
    }
    if (mixed)
        omSetClassOfHeterogeneousArray(result);
    outputs[0] = COSValue(result);
    outputCount = 1;
}

} // namespace tesk
