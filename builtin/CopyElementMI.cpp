/*
 * Builds the default copy of one object by checking the first element of the input, allocating and
 * activating an instance of its class, and only then walking the class's properties with a
 * CopyVisitor that writes into it.
 */
#include "builtin/CopyElementMI.h"

#include <utility>

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "builtin/CopyVisitor.h"
#include "classes/COSClassI.h"

namespace tesk {

CopyElementMI::CopyElementMI(std::unique_ptr<COSMethodSignature> signature)
    : signature_(std::move(signature))
{
}

CopyElementMI::~CopyElementMI() = default;

void CopyElementMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    const auto* input = pointerValue<const vqArray_tag*>(inputs[0]);
    // Checked before anything is made: there must be a live object to copy.
    if (vqIsEmpty(input))
        throwError<InvalidHandleMsgException>();
    COSInterfacePtr source = omGetArrayElement(input, 0);
    COSClassI* const cls = omGetHomogeneousClass(input, false);
    if (!source || source->isDestroyed() || !cls)
        throwError<InvalidHandleMsgException>();

    // No constructor runs: the copy is the source's state, not a new beginning.
    COSInterfacePtr made = cls->getInstanceInterface();
    if (!made)
        throwError<InvalidClassMsgException>(cls->getClassID().getText());
    cls->allocateInstance(made);
    cls->activateInstance(made);
    {
        // The block ends the visitor's hold on both objects before the result is wrapped. The
        // source pointer is moved in, since nothing below needs it, while made is passed by copy
        // because it is still to be returned.
        CopyVisitor visitor(std::move(source), made);
        cls->applyToAllProperties(static_cast<COSVisitor<COSInterface*>*>(&visitor));
    }
    outputs[0] = COSValue(omCreateTESKScalar(std::move(made)));
    outputCount = 1;
}

} // namespace tesk
