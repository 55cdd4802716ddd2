#include "builtin/CopyMI.h"

#include <cstddef>
#include <utility>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodList.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

const char* const kCopyElement = "copyElement";

/// The class an array's elements are recorded as; empty when the array knows none.
COSNameID recordedClassID(const vqArray_tag* array)
{
    const COSClassI* cls = omGetHomogeneousClass(array, false);
    return cls ? cls->getClassID() : COSNameID();
}

/// The class whose copyElement the element's class reaches first.
COSNameID definingClassID(COSClass* elementClass)
{
    if (const COSMethodList* definitions = elementClass->getAnyMethod(COSNameID(kCopyElement))) {
        COSIterator methods = definitions->getMethods();
        if (methods.hasMoreElements())
            if (const COSClassI* owner = COSClassI::igetClassOfMember(methods.nextElement()))
                return owner->getClassID();
    }
    return elementClass->getClassID();
}

/// An array the step makes for itself: out of the temporaries, destroyed when the step ends.
vqArray_tag* ownedByStep(vqArray_tag* array)
{
    if (array)
        vqSetArrayScope(array, 0);
    return array;
}

/// The object the element's own copyElement makes of it, called as the current caller.
COSInterfacePtr copyOneElement(const COSInterfacePtr& element)
{
    COSClass* const elementClass = element->getClass();
    const COSNameID classID = elementClass->getClassID();
    const char* const className = classID.getText();

    vqArray_tag* const scalar = ownedByStep(omCreateTESKScalar(element));
    const ScopeExit dropScalar([scalar] { vqDestroyArray(scalar); });
    vqArray_tag* const classArray = ownedByStep(omCreateClassArray(className));
    const ScopeExit dropClassArray([classArray] { vqDestroyArray(classArray); });
    vqArray_tag* const methodArray
        = ownedByStep(classArray ? omCreateMethodArray(classArray, kCopyElement) : nullptr);
    const ScopeExit dropMethodArray([methodArray] { vqDestroyArray(methodArray); });
    if (!methodArray)
        vqErrMsgId(keys::key_UndefinedMethod(kCopyElement, className));

    vqArray_tag* output = nullptr;
    // A method that hands back its input's own header leaves one array to destroy, not two.
    const ScopeExit dropOutput([&output, scalar] {
        if (output != scalar)
            vqDestroyArray(output);
    });
    const vqArray_tag* inputs[1] = { scalar };
    // No definition that takes the object is no copyElement that can be called.
    if (!omCallMethodWithClient(
            methodArray, false, nullptr, 1, &output, 1, inputs, omGetClient(), nullptr, nullptr))
        vqErrMsgId(keys::key_UndefinedMethod(kCopyElement, className));
    if (!output || !vqIsScalar(output))
        vqErrMsgId(keys::key_ScalarOutputRequired(kCopyElement, definingClassID(elementClass).getText()));
    // Exactly the element's class: a copy of a subclass or a superclass is no copy.
    const COSNameID outputClassID = teskIsTESK(output) ? recordedClassID(output) : COSNameID();
    if (outputClassID != classID) {
        const char* const outputName
            = outputClassID.isEmpty() ? vqGetClassName(output) : outputClassID.getText();
        vqErrMsgId(keys::key_WrongReturnClass(outputName, kCopyElement, className));
    }
    return omGetArrayElement(output, 0);
}

} // namespace

CopyMI::CopyMI(std::unique_ptr<COSMethodSignature> signature)
    : signature_(std::move(signature))
{
}

CopyMI::~CopyMI() = default;

void CopyMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    const auto* input = pointerValue<const vqArray_tag*>(inputs[0]);
    const COSNameID classID = recordedClassID(input);
    const std::size_t* const dims = vqGetDims(input);
    // Kept before any element's copyElement runs.
    const std::vector<std::size_t> dimensions = translateOutOfMemory(
        [&] { return std::vector<std::size_t>(dims, dims + vqGetNumberOfDimensions(input)); });

    vqArray_tag* result = nullptr;
    const OnFailure dropResult([&result] { vqDestroyArray(result); });
    if (vqIsEmpty(input)) {
        result = omCreateTESKMatrix(0, 0, classID);
    } else {
        const std::size_t count = vqGetNumberOfElements(input);
        result = omCreateTESKMatrix(count, 1, classID);
        if (vqIsHeterogeneousArray(input))
            vqSetHeterogeneous(result, true);
        for (std::size_t i = 0; i < count; ++i) {
            COSInterfacePtr element = omGetArrayElement(input, i);
            // A deleted handle, or an empty place, stays as it is.
            if (element && !element->isDestroyed())
                element = copyOneElement(element);
            omSetArrayElement(result, i, std::move(element));
        }
    }
    translateOutOfMemory([&] { vqSetDimensions(result, dimensions.data(), dimensions.size()); });
    outputs[0] = COSValue(result);
    outputCount = 1;
}

} // namespace tesk
