// The get and set functions of a class file's property: finding them and calling them.
#include "classfiles/MPropInfo.h"

#include <tesk/COSClass.h>
#include <tesk/COSDataType.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskFunctionHandles.h>
#include <vq/vq.h>

#include "classes/ClientTracker.h"
#include "classfiles/MDefinedClassInfo.h"
#include "dispatcher/Mdispatcher.h"
#include "foundation/HostServices.h"
#include "foundation/ScopeExit.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

bool isPresent(vqArray_tag* function)
{
    return function && !vqIsEmpty(function);
}

/// A function to call: there is one, and it is not the one running now, whose own reads and
/// writes of the property reach the stored value.
bool isUsable(vqArray_tag* function)
{
    return isPresent(function) && !omIsExecutingFunction(function, 0, nullptr);
}

/// An array made for one call, kept off the temporary list and destroyed when the call is over.
class CallArray {
public:
    explicit CallArray(vqArray_tag* array = nullptr) { reset(array); }
    ~CallArray() { vqDestroyArray(array_); }
    CallArray(const CallArray&) = delete;
    CallArray& operator=(const CallArray&) = delete;
    /// Takes the array; one of the unknown class (an output left unassigned) counts as none.
    void reset(vqArray_tag* array)
    {
        vqDestroyArray(array_);
        array_ = array;
        if (!array_)
            return;
        vqSetArrayScope(array_, 0);
        if (array_->classID() == vqUnknownClass) {
            vqDestroyArray(array_);
            array_ = nullptr;
        }
    }
    vqArray_tag* get() const { return array_; }

private:
    vqArray_tag* array_ = nullptr;
};

const char* classNameOf(COSInterface* object)
{
    COSClass* const cls = object ? object->getClass() : nullptr;
    return cls ? cls->getClassID().getText() : nullptr;
}

/// The name the dispatcher's object system gives the array's class.
const char* typeNameOf(const vqArray_tag* array)
{
    const Mobject_system* const os = mdGetObjectSystem();
    const char* const name = os ? os->getTypeName(array->classID()) : nullptr;
    return name ? name : vqGetClassName(array);
}

} // namespace

void MPropInfo::setFunctions()
{
    if (!owner_)
        return;
    const COSClass* const cls = owner_->getClassObject();
    const COSNameID classID = cls ? cls->getClassID() : COSNameID();
    const auto lookUp = [&classID](const COSString& name, void (COSGenericPropI::*store)(vqArray_tag*),
                            COSGenericPropI& self) {
        if (!isGiven(name))
            return;
        CallArray made(teskCreateLocalFunctionHandle(classID, name.getText()));
        (self.*store)(made.get());
    };
    lookUp(getFunctionName_, &COSGenericPropI::setGetFunction, *this);
    lookUp(setFunctionName_, &COSGenericPropI::setSetFunction, *this);
}

COSValue MPropInfo::getValue(COSInterface* object)
{
    init();
    vqArray_tag* const function = getGetFunction();
    if (isUsable(function)) {
        CallArray output;
        {
            const ClientTracker tracker(owner_ ? owner_->getClient() : nullptr, 1);
            vqArray_tag* result = nullptr;
            if (isStatic()) {
                vqInvokeFunctionHandle(function, 1, &result, 0, nullptr);
            } else {
                CallArray wrapped(omCreateCOSInterfaceScalar(object));
                vqArray_tag* inputs[] = { wrapped.get() };
                vqInvokeFunctionHandle(function, 1, &result, 1, inputs);
            }
            output.reset(result);
        }
        return conversionOrRaise()->from(COSValue(output.get()));
    }
    if (isDependent()) {
        if (isPresent(function))
            throwError<DependentGetAccessMsgException>(className(), getName());
        vqErrMsgId(keys::key_noGetMethod(msgText(className()), getName()));
    }
    return getRawValue(object);
}

void MPropInfo::setValue(COSInterface* object, COSValue value)
{
    init();
    vqArray_tag* const function = getSetFunction();
    if (isUsable(function)) {
        CallArray given(pointerValue<vqArray_tag*>(conversionOrRaise()->to(value)));
        CallArray output;
        {
            const ClientTracker tracker(owner_ ? owner_->getClient() : nullptr, 1);
            vqArray_tag* result = nullptr;
            if (isStatic()) {
                vqArray_tag* inputs[] = { given.get() };
                vqInvokeFunctionHandle(function, 0, &result, 1, inputs);
            } else {
                CallArray wrapped(omCreateCOSInterfaceScalar(object));
                vqArray_tag* inputs[] = { wrapped.get(), given.get() };
                vqInvokeFunctionHandle(function, 0, &result, 2, inputs);
            }
            output.reset(result);
        }
        takeSetResult(object, output.get());
        return;
    }
    if (isDependent()) {
        if (isPresent(function))
            throwError<DependentSetAccessMsgException>(className(), getName());
        vqErrMsgId(keys::key_noSetMethod(msgText(className()), getName()));
    }
    setRawValue(object, value);
}

void MPropInfo::takeSetResult(COSInterface* object, vqArray_tag* output)
{
    if (!output) {
        // A handle class's set function changes the object itself; a value class must give
        // back the changed copy.
        if (owner_ && owner_->isHandleClass())
            return;
        throwError<SetFunctionReturnNoneMsgException>(getName(), className());
    }
    COSInterface* const returned = omOpaqueArrayToCOSInterface(output);
    if (returned && object && returned->getClass() == object->getClass()) {
        if (returned != object) {
            if (auto* target = COSInterfaceI::from(object))
                target->copyFrom(returned);
        }
        return;
    }
    throwError<SetFunctionReturnWrongClassMsgException>(getName(), typeNameOf(output), classNameOf(object));
}

void MPropInfo::releaseValue(COSInterface*, COSValue value)
{
    // Only a get function's result is the caller's: a stored value stays with the object.
    if (!isUsable(getGetFunction()))
        return;
    if (const COSDataType* type = COSDataTypePtrHelper().getObject(getDataType()))
        type->destroy(value);
}

} // namespace tesk
