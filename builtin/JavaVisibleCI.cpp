#include "builtin/JavaVisibleCI.h"

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/omObjectArrayI.h"

namespace tesk {
namespace {

// Set by the Java library when it loads; the interpreter thread alone reads and writes it.
teskJavaFcn javaFcn = nullptr;

// The object of element 0 of the array an input holds. An input that holds none (no object
// array, no elements, an empty slot, a deleted object) is refused before anything is called.
COSInterfacePtr firstObjectOf(const COSValue& input)
{
    const vqArray_tag* array = pointerValue<vqArray_tag*>(input);
    if (!isObjectArray(array) || vqGetNumberOfElements(array) == 0)
        throwError<InvalidHandleMsgException>();
    COSInterfacePtr object = cosiGetArrayElement(array, 0);
    if (!object || object->isDestroyed())
        throwError<InvalidHandleMsgException>();
    return object;
}

} // namespace

void JavaVisibleCI::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    cls->addSuperclass(COSNameID("handle"), true, 0, true);
    cls->addMethod(new JavaMethodMI());
}

JavaMethodMI::JavaMethodMI() = default;
JavaMethodMI::~JavaMethodMI() = default;

COSMethodSignature* JavaMethodMI::getMethodSignature() const
{
    if (!signature_) {
        std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
        signature->addInput(COSNameID("JavaVisible scalar"), COSString("h"));
        signature->addOutput(COSNameID("any"), COSString("j"));
        signature_ = std::move(signature);
    }
    return signature_.get();
}

void JavaMethodMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    // Checked also without a Java function: a bad input is the caller's error either way.
    const COSInterfacePtr object = firstObjectOf(inputs[0]);
    if (!javaFcn)
        return;
    outputs[0] = COSValue(javaFcn(object));
    outputCount = 1;
}

} // namespace tesk

void teskSetJavaFcn(teskJavaFcn fn)
{
    tesk::javaFcn = fn;
}

void teskRegisterJavaVisibleClass()
{
    // The definition is the class's from here on, also when registering fails.
    tesk::COSClass::addGlobalClass(new tesk::JavaVisibleCI());
}
