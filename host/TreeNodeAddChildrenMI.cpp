#include <string>
#include <utility>

#include <resource/BaseMsgID.h>
#include <tesk/COSInterface.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "host/ConnectBaseMI.h"

namespace tesk {
namespace {

namespace keys = DOVRIK::connectivity;

// The class that heads the class's heterogeneous hierarchy; null outside one.
COSClassI* heterogeneousRootOf(COSClass* cls)
{
    const auto& superclasses = static_cast<COSClassI*>(cls)->getHeterogeneousSuperclasses();
    return superclasses.empty() ? nullptr : COSClassI::igetClass(superclasses.front(), false);
}

COSInterfacePtr rootOf(COSInterfacePtr object)
{
    while (COSInterfacePtr parent = object->getUp())
        object = std::move(parent);
    return object;
}

// The position text; anything but text is no position.
std::string positionOf(const COSValue& input)
{
    const vqArray_tag* text = pointerValue<const vqArray_tag*>(input);
    if (text && text->classID() != vqCharClass)
        vqErrMsgId(keys::InvalidThirdArgument());
    return text ? vqArrayToStdString(text) : std::string();
}

// Takes the first count children out of parent again, those linked to it. The error that
// stopped the linking is the one to pass on: one from a removal leaves the others to go.
void unlinkChildren(
    const COSClient* client, const vqArray_tag* children, std::size_t count, const COSInterfacePtr& parent)
{
    for (std::size_t i = 0; i < count; ++i) {
        const COSInterfacePtr child = omGetArrayElement(children, i);
        if (child->getUp() != parent)
            continue;
        try {
            parent->removeChild(client, child);
        } catch (...) {
        }
    }
}

} // namespace

void validateNewChildren(const vqArray_tag* children, std::size_t count, const COSInterfacePtr& root)
{
    COSClass* const rootClass = root->getClass();
    for (std::size_t i = 0; i < count; ++i) {
        const COSInterfacePtr child = validElementOf(children, i);
        if (child->getUp())
            vqErrMsgId(keys::ObjectAlreadyParented());
        if (child == root)
            vqErrMsgId(keys::NoCyclicTrees());
        if (child->getClass() != rootClass) {
            COSClassI* const childRoot = heterogeneousRootOf(child->getClass());
            if (!childRoot || childRoot != heterogeneousRootOf(rootClass))
                vqErrMsgId(keys::InvalidHeterogeneousTree());
        }
    }
}

void connectChildren(const COSClient* client, const vqArray_tag* children, std::size_t count,
    const COSInterfacePtr& parent, const COSInterfacePtr& sibling, const resource_core::BaseMsgID& error)
{
    std::size_t reached = 0;
    try {
        for (; reached < count; ++reached) {
            const COSInterfacePtr child = omGetArrayElement(children, reached);
            // Checked free before: a parent now means it came earlier in this array.
            if (child->getUp())
                vqErrMsgId(error);
            parent->addChildLeftOf(client, child, sibling);
        }
    } catch (...) {
        // A child's own link may stand although its linking raised (a child-added listener
        // raises after the link is made).
        unlinkChildren(client, children, reached + 1, parent);
        throw;
    }
}

TreeNodeChangeMI::TreeNodeChangeMI(
    std::string name, const char* description, COSMethodSignature* signature, MemberAccess access)
    : ConnectBaseMI(std::move(name), description, signature)
    , access_(access)
{
}

void TreeNodeAddChildrenMI::invoke(
    const COSClient* client, int& outputCount, COSValue*, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 2)
        matrix::detail::error_minrhs();
    bool first = false;
    if (inputCount > 2) {
        const std::string position = positionOf(inputs[2]);
        if (position != "first" && position != "last")
            vqErrMsgId(keys::InvalidThirdArgument());
        first = position == "first";
    }
    const COSInterfacePtr object = validObjectOf(inputs[0]);
    const vqArray_tag* children = pointerValue<const vqArray_tag*>(inputs[1]);
    const std::size_t count = children ? vqGetNumberOfElements(children) : 0;
    validateNewChildren(children, count, rootOf(object));
    connectChildren(client, children, count, object, first ? object->getFirstDown() : COSInterfacePtr(),
        keys::DuplicateObjectsAddChildren());
    outputCount = 0;
}

void TreeNodeDisconnectMI::invoke(
    const COSClient* client, int& outputCount, COSValue*, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    outputCount = 0;
    const vqArray_tag* objects = pointerValue<const vqArray_tag*>(inputs[0]);
    const std::size_t count = objects ? vqGetNumberOfElements(objects) : 0;
    // All are checked first: an invalid element changes no link.
    for (std::size_t i = 0; i < count; ++i)
        validElementOf(objects, i);
    for (std::size_t i = 0; i < count; ++i) {
        const COSInterfacePtr element = omGetArrayElement(objects, i);
        if (const COSInterfacePtr parent = element->getUp())
            parent->removeChild(client, element);
    }
}

void TreeNodeInsertChildrenBaseMI::invoke(
    const COSClient* client, int& outputCount, COSValue*, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 2)
        matrix::detail::error_minrhs();
    const COSInterfacePtr object = validObjectOf(inputs[0]);
    const COSInterfacePtr parent = object->getUp();
    if (!parent)
        vqErrMsgId(keys::RequireParentedObject());
    const vqArray_tag* children = pointerValue<const vqArray_tag*>(inputs[1]);
    const std::size_t count = children ? vqGetNumberOfElements(children) : 0;
    validateNewChildren(children, count, rootOf(object));
    insertChildren(client, children, count, parent, object);
    outputCount = 0;
}

void TreeNodeInsertBeforeMI::insertChildren(const COSClient* client, const vqArray_tag* children,
    std::size_t count, const COSInterfacePtr& parent, const COSInterfacePtr& sibling) const
{
    connectChildren(client, children, count, parent, sibling, keys::DuplicateObjectsInsert());
}

void TreeNodeInsertAfterMI::insertChildren(const COSClient* client, const vqArray_tag* children,
    std::size_t count, const COSInterfacePtr& parent, const COSInterfacePtr& sibling) const
{
    connectChildren(client, children, count, parent, sibling->getRight(), keys::DuplicateObjectsInsert());
}

} // namespace tesk
