#include <tesk/teskFunctionHandles.h>

#include <cstring>
#include <memory>
#include <string>

#include <dispatcher/Mfunction_handle.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "host/TESKFH.h"

using tesk::TESKFH;

namespace {

TESKFH* payloadOf(void* payload)
{
    return static_cast<TESKFH*>(payload);
}

void teskCopyFunctionHandle(void* payload)
{
    payloadOf(payload)->addReference();
}

void teskDestroyFunctionHandle(void* payload)
{
    TESKFH* handle = payloadOf(payload);
    if (handle->removeReference())
        delete handle;
}

const char* textOrEmpty(const tesk::COSString& text)
{
    const char* characters = text.getText();
    return characters ? characters : "";
}

bool teskEquateFunctionHandle(void* a, void* b)
{
    if (a == b)
        return true;
    const TESKFH* first = payloadOf(a);
    const TESKFH* second = payloadOf(b);
    if (first->getClassID() != second->getClassID())
        return false;
    return std::strcmp(textOrEmpty(first->getName()), textOrEmpty(second->getName())) == 0;
}

std::string teskToStringFunctionHandle(void* payload)
{
    Mfh_DOVRIK_fn* function = payload ? payloadOf(payload)->getFunction() : nullptr;
    return function ? std::string(function->get_complete_name()) : std::string();
}

vqArray_tag* teskToStructFunctionHandle(void* /*payload*/, int /*flag*/)
{
    return nullptr;
}

constexpr vqFunctionHandleTable kHandleTable = {
    teskCopyFunctionHandle,
    teskDestroyFunctionHandle,
    teskEquateFunctionHandle,
    teskToStringFunctionHandle,
    teskToStructFunctionHandle,
};

// The array library owns the payload from the moment it holds a handle value of it.
vqArray_tag* createHandle(vqFunctionHandleCall call, std::unique_ptr<TESKFH> payload)
{
    vqArray_tag* handle
        = vqCreateFunctionHandle(call, payload.get(), teskCopyFunctionHandle, teskDestroyFunctionHandle);
    payload.release();
    return handle;
}

} // namespace

void teskRegisterFunctionHandle()
{
    static bool registered = false;
    if (registered)
        return;
    vqFunctionHandleRegistration(&kHandleTable);
    registered = true;
}

vqArray_tag* teskCreateLocalFunctionHandle(tesk::COSNameID classID, const char* functionName)
{
    teskRegisterFunctionHandle();
    return createHandle(
        teskCallLocalHandle, std::make_unique<tesk::TESKLocalFH>(std::move(classID), functionName));
}

vqArray_tag* teskCreateMethodFunctionHandle(
    tesk::COSNameID classID, const char* methodName, bool external, bool callFlag, bool isStatic)
{
    teskRegisterFunctionHandle();
    return createHandle(teskCallMethodHandle,
        std::make_unique<tesk::TESKMethodFH>(std::move(classID), methodName, external, callFlag, isStatic));
}

void teskCallLocalHandle(
    void* payload, int outputCount, vqArray_tag** outputs, int inputCount, vqArray_tag** inputs)
{
    if (!payload)
        return;
    if (Mfh_DOVRIK_fn* function = payloadOf(payload)->getFunction())
        function->dispatch_fh(outputCount, outputs, inputCount, inputs);
}

void teskCallMethodHandle(
    void* payload, int outputCount, vqArray_tag** outputs, int inputCount, vqArray_tag** inputs)
{
    const auto* method = dynamic_cast<const tesk::TESKMethodFH*>(payloadOf(payload));
    if (!method)
        return;
    teskCallMethodImpl(method->getClassID(), tesk::COSNameID(method->getName()), omGetClient(), outputCount,
        outputs, inputCount, const_cast<const vqArray_tag**>(inputs), method->isStatic(),
        method->getCallFlag());
}

Mfh_DOVRIK_fn* teskGetFunctionFromFunctionHandle(const vqArray_tag* handle)
{
    const vqFunctionHandleCall call = vqGetFunctionHandleCall(handle);
    if (call != teskCallLocalHandle && call != teskCallMethodHandle)
        return nullptr;
    void* payload = const_cast<void*>(vqGetFunctionHandleTarget(handle));
    return payload ? payloadOf(payload)->getFunction() : nullptr;
}
