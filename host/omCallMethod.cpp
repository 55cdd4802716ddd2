// The exported calling entry points: methods by name, through method arrays, and constructors.
#include <tesk/omCallMethod.h>

#include <resource/BaseMsgID.h>
#include <tesk/COSClient.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/ClientTracker.h"
#include "classes/ConstructorInstance.h"
#include "classes/OpaqueMethodMetaData.h"
#include "classes/omClassFileServices.h"
#include "classes/omObjectArrayI.h"
#include "foundation/COSContextI.h"
#include "foundation/ScopeExit.h"

using tesk::COSClassI;
using tesk::COSClient;
using tesk::COSNameID;

namespace {

// Destroys a method array made for one call, also when the call raises.
class OwnedArray {
public:
    explicit OwnedArray(vqArray_tag* array)
        : array_(array)
    {
        if (array_)
            vqSetArrayScope(array_, 0);
    }
    ~OwnedArray() { vqDestroyArray(array_); }
    /// Takes the meta data out of the array, which no longer deletes it.
    void release()
    {
        if (array_)
            tesk::setMetaDataOf(array_, nullptr);
    }
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;
    OpaqueMethodMetaData* metaData() const { return tesk::methodMetaDataOf(array_); }

private:
    vqArray_tag* array_;
};

// One call through a method array's meta data, with its call state; a meta data that calls
// come back to keeps what they resolve.
bool callThrough(OpaqueMethodMetaData* metaData, vqArray_tag* objectArray, int outputCount,
    vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs, bool checkSealed,
    const COSClient* client, const COSClient** clientUsed, tesk::COSMethodInfo** methodCalled,
    bool keep = false)
{
    CallStateLease lease(metaData);
    return lease.get().callMethodOrConstructor(objectArray, metaData->isStatic(), outputCount, outputs,
        inputCount, inputs, checkSealed, client, clientUsed, methodCalled,
        keep ? &metaData->getKeptMethod() : nullptr);
}

} // namespace

bool teskCallMethodImpl(COSNameID classID, COSNameID methodName, const COSClient* client, int outputCount,
    vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs, bool isStatic, bool checkSealed)
{
    // No method array is made for the call: the lookup runs every time, with its loading and
    // warnings, and the meta data is bound to what it found for this call alone.
    OpaqueMethodMetaData::Found found = OpaqueMethodMetaData::findMethod(classID, methodName, isStatic);
    if (!found)
        return false;
    if (OpaqueMethodMetaData* shared = OpaqueMethodMetaData::takeShared()) {
        // The shared meta data keeps what this call resolves for the next call of the method.
        shared->bind(std::move(found), std::move(classID), std::move(methodName));
        const tesk::ScopeExit unbind([shared] { shared->unbind(); });
        return callThrough(shared, nullptr, outputCount, outputs, inputCount, inputs, checkSealed, client,
            nullptr, nullptr, true);
    }
    // A call by name inside another one.
    OpaqueMethodMetaData metaData(found, std::move(classID), std::move(methodName));
    return callThrough(
        &metaData, nullptr, outputCount, outputs, inputCount, inputs, checkSealed, client, nullptr, nullptr);
}

bool omCallMethod(COSNameID classID, COSNameID methodName, const COSClient* client, int outputCount,
    vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs, bool isStatic)
{
    return teskCallMethodImpl(std::move(classID), std::move(methodName), client, outputCount, outputs,
        inputCount, inputs, isStatic, !isStatic);
}

bool omCallMethodWithClient(vqArray_tag* methodArray, bool skipSealedCheck, vqArray_tag* objectArray,
    int outputCount, vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs,
    const COSClient* client, const COSClient** clientUsed, tesk::COSMethodInfo** methodCalled)
{
    if (!methodArray || vqIsEmpty(methodArray))
        return false;
    OpaqueMethodMetaData* metaData = tesk::methodMetaDataOf(methodArray);
    if (!metaData)
        return false;
    if (metaData->isOutdated()) {
        OwnedArray fresh(OpaqueMethodMetaData::getMethodMetaDataArray(
            metaData->getClassID(), metaData->getMethodName(), metaData->isStatic()));
        OpaqueMethodMetaData* rebuilt = fresh.metaData();
        if (!rebuilt)
            return false;
        // A call through the old meta data is still running: it keeps it, and
        // this call goes through the new one alone.
        if (metaData->isInUse())
            return callThrough(rebuilt, objectArray, outputCount, outputs, inputCount, inputs,
                !skipSealedCheck, client, clientUsed, methodCalled);
        fresh.release();
        tesk::setMetaDataOf(methodArray, rebuilt);
        delete metaData;
        metaData = rebuilt;
    }
    return callThrough(metaData, objectArray, outputCount, outputs, inputCount, inputs, !skipSealedCheck,
        client, clientUsed, methodCalled, true);
}

bool omCallConstructor(COSClassI* cls, const COSClient* client, int inputCount, const vqArray_tag** inputs)
{
    if (!cls)
        return false;
    OwnedArray methodArray(
        OpaqueMethodMetaData::getMethodMetaDataArray(cls, COSNameID(cls->getName()), false));
    if (OpaqueMethodMetaData* metaData = methodArray.metaData())
        return callThrough(
            metaData, nullptr, 0, nullptr, inputCount, inputs, false, client, nullptr, nullptr);
    if (inputCount != 0)
        vqErrMsgId(DOVRIK::dispatcher::noMatchingConstructor(cls->getName()));
    return true;
}

bool omCallTopLevelConstructor(
    COSClassI* cls, const COSClient* client, int inputCount, const vqArray_tag** inputs)
{
    if (!cls)
        return false;
    const bool result = omCallConstructor(cls, client, inputCount, inputs);
    tesk::ConstructorInstanceData* record = tesk::ConstructorInstanceData::current();
    if (vqArray_tag* array = record ? record->getObjectArray() : nullptr) {
        for (std::size_t i = 0, n = vqGetNumberOfElements(array); i < n; ++i) {
            tesk::COSInterfacePtr object = omGetArrayElement(array, i);
            if (!object)
                continue;
            object->activate();
            cls->notifyInstanceCreated(object);
        }
    }
    return result;
}

vqArray_tag* omConstructObjectWithClient(
    COSNameID classID, int inputCount, const vqArray_tag** inputs, const COSClient* client)
{
    COSClassI* cls = COSClassI::igetClass(classID, true);
    tesk::ClassUpdater::warnIfNotUpdated(classID);
    if (!cls)
        tesk::throwError<tesk::InvalidClassMsgException>(classID.getText());
    omInitClass(cls, true);
    tesk::MDefinedClassInfo* classFile = tesk::omGetMDefinedClassInfo(cls);
    omInitClass(cls, true);
    if (cls->isAbstract())
        tesk::throwError<tesk::AbstractClassMsgException>(classID.getText());
    if (classFile && tesk::omIsMDefinedClassBeingDefined(classFile))
        tesk::throwError<tesk::RecursiveDefinitionMsgException>(classID.getText());

    tesk::ConstructorInstanceData record(classID);
    record.makeCurrent();
    vqArray_tag* result = nullptr;
    try {
        record.setObjectArray(omCreateTESKMatrix(0, 0, classID));
        // A class file's constructor sizes the array itself; without one the object is made here.
        const tesk::COSMethodList* constructor = classFile ? cls->getConstructor() : nullptr;
        if (!constructor || !constructor->getMethods().hasMoreElements()) {
            std::size_t const one[2] = { 1, 1 };
            record.setCurrentSize(2, one);
        }
        if (omCallTopLevelConstructor(cls, client, inputCount, inputs) && record.getObjectArray())
            result = vqCreateSharedDataCopy(record.getObjectArray());
        record.activate();
    } catch (...) {
        vqDestroyArray(result);
        record.restorePrevious();
        throw;
    }
    record.restorePrevious();
    return result;
}

namespace tesk {

COSPublicContext::COSPublicContext()
{
    COSContextI::igetThreadContext()->pushClient(
        ClientData { COSGetPublicClient(), ClientTracker::currentExecutionDepth() });
}

COSPublicContext::~COSPublicContext()
{
    COSContextI::igetThreadContext()->popClient();
}

} // namespace tesk
