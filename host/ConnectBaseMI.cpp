/*
 * Implements the reading side of the tree methods. Each invoke checks the input count, turns input
 * 0 into a live object through validObjectOf, follows the object's links and leaves one new array
 * in outputs[0]. validElementOf is the common gate: it raises for a bad handle, so the code after
 * it can use the object without testing it again.
 */
#include "host/ConnectBaseMI.h"

#include <utility>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/omObjectArrayI.h"
#include "foundation/OwnedArray.h"

namespace tesk {

ConnectBaseMI::ConnectBaseMI(std::string name, const char* description, COSMethodSignature* signature)
    : name_(std::move(name))
    , description_(description)
    , signature_(signature)
{
}

// Defined here, where COSMethodSignature is a complete type, because destroying the unique_ptr
// member needs its full definition.
ConnectBaseMI::~ConnectBaseMI() = default;

COSInterfacePtr validElementOf(const vqArray_tag* array, std::size_t index)
{
    // The kind is tested first, so elements are counted and read only in an object array. With one
    // element, index 0 passes and index 1 raises.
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
    // Calls the link chosen at construction, so one class serves all five navigation methods.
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
    // Counted first, so that the result is the one allocation.
    const COSInterfacePtr first = object->getFirstDown();
    std::size_t count = 0;
    for (COSInterfacePtr child = first; child; child = child->getRight())
        ++count;
    COSClass* const ownClass = object->getClass();
    // With no child there is no class to take from one, so the empty result has the object's own
    // class.
    COSClass* const arrayClass = first ? first->getClass() : ownClass;
    // A childless object gives a 0-by-1 array, three children a 3-by-1.
    OwnedArray result(omCreateTESKMatrix(count, 1, arrayClass->getClassID()));
    bool mixed = false;
    std::size_t i = 0;
    // The test of i against count keeps the writes inside the array even if the sibling chain is
    // longer than when it was counted.
    for (COSInterfacePtr child = first; child && i < count; child = child->getRight(), ++i) {
        omSetArrayElement(result.get(), i, child);
        mixed = mixed || child->getClass() != ownClass;
    }
    if (mixed)
        omSetClassOfHeterogeneousArray(result.get());
    outputs[0] = COSValue(result.release());
    outputCount = 1;
}

} // namespace tesk
