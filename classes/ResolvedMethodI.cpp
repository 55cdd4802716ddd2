#include "classes/ResolvedMethodI.h"

#include <resource/BaseMsgID.h>
#include <tesk/COSMsgException.h>
#include <tesk/omCallMethod.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueMethodMetaData.h"
#include "foundation/MethodData.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

ResolvedMethodI::ResolvedMethodI(
    const COSClient* client, COSNameID classID, COSNameID methodName, bool isStatic)
    : client_(client)
    , classID_(std::move(classID))
    , methodName_(std::move(methodName))
    , static_(isStatic)
{
}

ResolvedMethodI::~ResolvedMethodI()
{
    delete metaData_;
    for (OpaqueMethodMetaData* old : retired_)
        delete old;
}

void ResolvedMethodI::release()
{
    if (referenceCount_ > 0)
        --referenceCount_;
    freeIfUnused();
}

void ResolvedMethodI::freeUnused()
{
    std::erase_if(retired_, [](OpaqueMethodMetaData* old) {
        if (old->isInUse())
            return false;
        delete old;
        return true;
    });
    if (referenceCount_ == 0 && retired_.empty() && !(metaData_ && metaData_->isInUse()))
        delete this;
}

void ResolvedMethodI::undefinedFunction() const
{
    std::string const text = getI18nTextID(
        component_DOVRIK::catalog_class::key_UndefinedFunctionOrVariable(methodName_.getText()));
    vqErrMsgIdAndTxt("DOVRIK:UndefinedFunction", "%s", text.c_str());
}

bool ResolvedMethodI::renew()
{
    if (metaData_) {
        if (metaData_->isInUse())
            retired_.push_back(metaData_);
        else
            delete metaData_;
        metaData_ = nullptr;
        cachedMethod_ = nullptr;
        // A call still running on the kept plan reads it; the next resolution renews it.
        kept_.method = nullptr;
        kept_.direct = false;
        kept_.straight = false;
        kept_.straightAsked = false;
    }
    COSInterfacePtr metaObject = COSClassI::igetClassInterface(classID_, true);
    COSClassI* cls = cosiToClass(metaObject);
    if (!cls)
        return false;
    // getMethodData brings the class up to date first.
    const MethodData& record = cls->getMethodData(methodName_);
    metaData_ = translateOutOfMemory([&] {
        return new OpaqueMethodMetaData(
            cls, metaObject, nullptr, classID_, methodName_, static_, &record.attributes);
    });
    return true;
}

void ResolvedMethodI::call(int outputCount, vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs)
{
    // Runs last, after the call state is given back.
    struct EndOfCall {
        ResolvedMethodI* self;
        ~EndOfCall() { self->freeIfUnused(); }
    } endOfCall { this };
    if (!update())
        undefinedFunction();
    CallStateLease lease(metaData_);
    OpaqueMethodCallMetaData& state = lease.get();
    if (!cachedMethod_) {
        if (std::optional<bool> ran = state.callKept(
                kept_, metaData_->isStatic(), outputCount, outputs, inputCount, inputs, client_)) {
            if (!*ran)
                undefinedFunction();
            return;
        }
        COSMethodInfo* method = nullptr;
        if (!state.callMethodOrConstructor(nullptr, metaData_->isStatic(), outputCount, outputs, inputCount,
                inputs, false, client_, nullptr, &method, &kept_))
            undefinedFunction();
        if (method) {
            cachedMethod_ = method;
            languageDefined_ = omIsMMethodInfo(method);
        }
        return;
    }
    state.callChosenMethod(
        cachedMethod_, languageDefined_, outputCount, outputs, inputCount, inputs, client_);
}

ResolvedMethod::ResolvedMethod(const ResolvedMethod& other)
    : method_(other.method_)
{
    if (method_)
        method_->addReference();
}

ResolvedMethod& ResolvedMethod::operator=(const ResolvedMethod& other)
{
    if (other.method_)
        other.method_->addReference();
    ResolvedMethodI* old = method_;
    method_ = other.method_;
    if (old)
        old->release();
    return *this;
}

ResolvedMethod::~ResolvedMethod()
{
    if (method_)
        method_->release();
}

void ResolvedMethod::call(int outputCount, vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs)
{
    if (method_)
        method_->call(outputCount, outputs, inputCount, inputs);
}

} // namespace tesk

tesk::ResolvedMethod omResolveMethod(
    const tesk::COSClient* client, tesk::COSNameID classID, tesk::COSNameID methodName, bool isStatic)
{
    return tesk::ResolvedMethod(
        new tesk::ResolvedMethodI(client, std::move(classID), std::move(methodName), isStatic));
}
