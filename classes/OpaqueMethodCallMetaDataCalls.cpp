// The call itself: buffers, the conversion of the arguments to the declared types, the road
// chosen by the name's attributes, the kept road, invocation of library methods, of methods
// written in the language and of constructors. In one file, so that the roads take their steps
// inline.
#include "classes/OpaqueMethodCallMetaData.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <tesk/COSClient.h>
#include <tesk/COSConstructorInfo.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/ClientTracker.h"
#include "classes/ConstructorInstance.h"
#include "classes/MethodCallRules.h"
#include "classes/OpaqueMethodMetaData.h"
#include "classes/omClassFileServices.h"
#include "foundation/COSContextI.h"
#include "foundation/MethodData.h"
#include "foundation/SchemaClassIDs.h"

using tesk::COSClassI;
using tesk::COSClient;
using tesk::COSMethodInfo;
using tesk::COSNameID;
using tesk::COSValue;
using tesk::MethodsAttributes;

namespace {

// How many outputs a method may hand out: those asked for, and the first always.
int handedOut(int left, int requested, vqArray_tag** outputs)
{
    if (!outputs)
        return 0;
    const int most = requested > 1 ? requested : 1;
    return left < 0 ? 0 : left > most ? most : left;
}

} // namespace

void OpaqueMethodCallMetaData::loadArguments(
    vqArray_tag* objectArray, int outputCount, int inputCount, const vqArray_tag** inputs)
{
    // A caller asking for fewer than no outputs has a fault of its own: passing over it would
    // hide it.
    if (outputCount < 0)
        vqErrMsgId(
            component_DOVRIK::catalog_class::key_NegativeOutputCount(std::to_string(outputCount).c_str()));
    inputCount_ = std::max(inputCount, 0);
    outputCount_ = outputCount;
    convertedCount_ = 0;
    if (static_cast<std::size_t>(inputCount_) + 1 > rawInputs_.size()) {
        convertedInputs_.resize(static_cast<std::size_t>(inputCount_) + 1);
        rawInputs_.resize(static_cast<std::size_t>(inputCount_) + 1);
    }
    if (static_cast<std::size_t>(outputCount_) > outputs_.size())
        outputs_.resize(static_cast<std::size_t>(outputCount_));
    // Whatever a method leaves unwritten must not be handed out as a result.
    // One output is the common case: a store, not a call to fill.
    outputs_[0] = COSValue();
    if (outputCount_ > 1)
        std::fill(outputs_.begin() + 1, outputs_.begin() + outputCount_, COSValue());
    std::size_t next = 0;
    if (objectArray) {
        rawInputs_[next++] = COSValue(objectArray);
    }
    for (int i = 0; i < inputCount_; ++i)
        rawInputs_[next++] = COSValue(inputs ? inputs[i] : nullptr);
    inputCount_ = static_cast<std::int32_t>(next);
}

bool OpaqueMethodCallMetaData::singleDefinition() const
{
    return metaData_ && metaData_->getAttributes()->definitionCount == 1;
}

bool OpaqueMethodCallMetaData::takesKeptRoad() const
{
    return !metaData_->isClassFileClass() && !metaData_->isConstructor() && !metaData_->isPackageFunction()
        && !(metaData_->getAttributes()->flags & MethodsAttributes::kAllLanguageDefined);
}

[[gnu::flatten]] COSMethodInfo* OpaqueMethodCallMetaData::resolveKeptCMethod(
    KeptMethod& kept, const COSClient* client)
{
    return keptStands(kept, client) ? takeKept(kept, client) : resolveKeptAfresh(kept, client);
}

COSMethodInfo* OpaqueMethodCallMetaData::takeKept(KeptMethod& kept, const COSClient* client)
{
    convertedCount_ = 0;
    enterKept(kept);
    return matchKept(kept, client, 0);
}

void OpaqueMethodCallMetaData::enterKept(KeptMethod& kept)
{
    currentMethod_ = kept.method;
    planKeeper_ = &kept;
    plan_ = &kept.plan;
    ++kept.users;
}

COSMethodInfo* OpaqueMethodCallMetaData::matchKept(
    KeptMethod& kept, const COSClient* client, std::int32_t first)
{
    // A fixed method is of the library's kind: only its plan has questions to answer.
    if (kept.fixed ? planArgsMatch(kept.plan, first) : doesMethodMatchArgs(currentMethod_)) {
        callingClass_ = kept.callingClass;
        return currentMethod_;
    }
    cleanupArgs();
    return resolveKeptAfresh(kept, client);
}

bool OpaqueMethodCallMetaData::doesMethodMatchArgs(COSMethodInfo* method)
{
    if (!method)
        return true;
    // The kept method's plan answers what the signature would.
    tesk::SignaturePlan* plan = method == currentMethod_ ? plan_ : nullptr;
    const tesk::COSMethodSignature* signature = plan ? nullptr : method->getMethodSignature();
    if (tesk::omIsMMethodInfo(method)) {
        passThrough_ = true;
        tesk::MethodMaxima const most = tesk::maximaOf(method);
        if (singleDefinition()) {
            if (outputCount_ > most.outputs)
                matrix::detail::error_maxlhs();
            if (inputCount_ > most.inputs)
                matrix::detail::error_maxrhs();
        }
        if (outputCount_ > most.outputs || inputCount_ > most.inputs)
            return false;
        passInputsThrough();
        return true;
    }
    if (tesk::omIsPackageFunctionInfo(method)) {
        passThrough_ = true;
        passInputsThrough();
        return true;
    }
    if (plan)
        return planArgsMatch(*plan);
    passThrough_ = false;
    if (!signature || !tesk::countsFit(*signature, outputCount_, inputCount_))
        return false;
    for (std::int32_t i = 0; i < inputCount_; ++i) {
        if (!isArgAllowedAt(-1, signature->getInputType(i), rawInputs_[static_cast<std::size_t>(i)],
                convertedInputs_[static_cast<std::size_t>(i)]))
            return false;
        ++convertedCount_;
    }
    return true;
}

void OpaqueMethodCallMetaData::passInputsThrough()
{
    // A definition of the language chosen among library ones is invoked with the converted
    // inputs too: unconverted, they are the raw ones.
    std::copy_n(rawInputs_.begin(), static_cast<std::size_t>(inputCount_), convertedInputs_.begin());
    convertedCount_ = inputCount_;
}

bool OpaqueMethodCallMetaData::planArgsMatch(tesk::SignaturePlan& plan, std::int32_t first)
{
    passThrough_ = false;
    if (!plan.getSignature() || !tesk::countsFit(plan, outputCount_, inputCount_))
        return false;
    for (std::int32_t i = first; i < inputCount_; ++i) {
        const tesk::SignaturePlan::Slot* known = plan.knownInput(i);
        if (!isArgAllowedAt(i, known ? known->name : plan.inputType(i),
                rawInputs_[static_cast<std::size_t>(i)], convertedInputs_[static_cast<std::size_t>(i)],
                known))
            return false;
        ++convertedCount_;
    }
    return true;
}

bool OpaqueMethodCallMetaData::isArgAllowed(
    COSMethodInfo*, COSNameID typeName, COSValue raw, COSValue& converted)
{
    return isArgAllowedAt(-1, typeName, raw, converted);
}

bool OpaqueMethodCallMetaData::isArgAllowedAt(std::int32_t slot, const COSNameID& typeName, COSValue raw,
    COSValue& converted, const tesk::SignaturePlan::Slot* known)
{
    if (passThrough_ || typeName == metaData_->getAnyID()) {
        converted = raw;
        return true;
    }
    tesk::SignaturePlan* plan = slot >= 0 ? plan_ : nullptr;
    // A slot whose answers are all kept gives them in one step.
    if (!known && plan)
        known = plan->knownInput(slot);
    tesk::COSDataType* type = known ? known->type
        : plan                      ? plan->inputDataType(slot)
                                    : tesk::dataTypeOf(typeName);
    tesk::COSTypeConversion* conversion = !type ? nullptr
        : known                                 ? known->conversion
        : plan                                  ? plan->inputConversion(slot, metaData_->getAnyID())
               : tesk::COSTypeRepository::getConversion(metaData_->getAnyID(), typeName);
    if (!conversion)
        return false;
    const bool single = singleDefinition();
    if (single) {
        converted = conversion->from(raw);
    } else {
        vq::TemporaryScope temporaries;
        try {
            converted = conversion->from(raw);
        } catch (...) {
            converted = COSValue();
            return false;
        }
    }
    // A scalar's conversion has checked all there is to check.
    if (known && known->checksNothing)
        return true;
    if (type->isValueValid(converted, reason_)) {
        if (*reason_.getID() || *reason_.getMessage())
            reason_ = tesk::COSMsgException();
        return true;
    }
    const tesk::COSMsgException reason = std::exchange(reason_, tesk::COSMsgException());
    type->destroy(converted);
    converted = COSValue();
    if (single)
        throw reason;
    return false;
}

void OpaqueMethodCallMetaData::cleanupArgs()
{
    if (currentMethod_ && !passThrough_ && convertedCount_ > 0) {
        if (plan_) {
            destroyPlanned(*plan_, convertedInputs_.data(), convertedCount_);
        } else if (const tesk::COSMethodSignature* signature = currentMethod_->getMethodSignature()) {
            for (std::int32_t i = 0; i < convertedCount_; ++i) {
                const COSNameID typeName = signature->getInputType(i);
                if (typeName == metaData_->getAnyID())
                    continue;
                if (tesk::COSDataType* type = tesk::dataTypeOf(typeName))
                    type->destroy(convertedInputs_[static_cast<std::size_t>(i)]);
                convertedInputs_[static_cast<std::size_t>(i)] = COSValue();
            }
        }
    }
    convertedCount_ = 0;
    currentMethod_ = nullptr;
    if (planKeeper_)
        --planKeeper_->users;
    planKeeper_ = nullptr;
    plan_ = nullptr;
}

void OpaqueMethodCallMetaData::destroyPlanned(tesk::SignaturePlan& plan, COSValue* values, std::int32_t count)
{
    for (std::int32_t i = 0; plan.getSignature() && i < count; ++i) {
        // A scalar needs no call to go.
        const tesk::SignaturePlan::Slot* known = plan.knownInput(i);
        if (known ? known->ownsNothing : plan.inputOwnsNothing(i)) {
            values[i] = COSValue();
            continue;
        }
        if (plan.inputType(i) == metaData_->getAnyID())
            continue;
        if (tesk::COSDataType* type = plan.inputDataType(i))
            type->destroy(values[i]);
        values[i] = COSValue();
    }
}

[[gnu::flatten]] bool OpaqueMethodCallMetaData::callMethodOrConstructor(vqArray_tag* objectArray,
    bool isStatic, int outputCount, vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs,
    bool checkSealedCall, const COSClient* client, const COSClient** clientUsed, COSMethodInfo** methodCalled,
    KeptMethod* kept)
{
    COSClassI* target = metaData_->getClass();
    // Only a class file's record counts locks: other classes skip the question of the record.
    tesk::ClassLocalLock lock(metaData_->isClassFileClass() ? target : nullptr);
    bool result = false;
    try {
        loadArguments(objectArray, outputCount, inputCount, inputs);
        const MethodsAttributes& attributes = *metaData_->getAttributes();
        const bool allPublic = attributes.flags & MethodsAttributes::kAllPublic;
        const bool packageFunction = metaData_->isPackageFunction();
        const bool languageDefined = attributes.flags & MethodsAttributes::kAllLanguageDefined;
        COSMethodInfo* method = nullptr;
        if (languageDefined && allPublic && attributes.publicMethod) {
            // Everyone reaches every definition: the public one runs without resolution.
            method = attributes.publicMethod;
            callingClass_ = COSClassI::from(attributes.publicMethodClass);
            if (!client)
                client = metaData_->getDefaultClient();
        } else if (languageDefined) {
            if (!client)
                client = omGetClient();
            method = resolveMMethod(client);
        } else {
            if (!client)
                client = allPublic ? metaData_->getDefaultClient() : omGetClient();
            method = kept ? resolveKeptCMethod(*kept, client) : resolveCMethod(client);
        }
        if (method) {
            if (isStatic && !packageFunction)
                checkStatic(method);
            if (checkSealedCall && !packageFunction)
                checkSealed(method);
            if (!languageDefined) {
                result = callCMethod(method, outputs, client);
            } else {
                result = callMMethod(method, outputs, client);
                if (clientUsed)
                    *clientUsed = client;
                if (methodCalled && target && !tesk::derivesFromHeterogeneous(target))
                    *methodCalled = method;
            }
        }
        cleanupArgs();
    } catch (...) {
        cleanupArgs();
        throw;
    }
    return result;
}

[[gnu::flatten]] std::optional<bool> OpaqueMethodCallMetaData::callKept(KeptMethod& kept, bool isStatic,
    int outputCount, vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs,
    const COSClient* client)
{
    // A kept method that stands and takes the counts was kept on this road: the questions below
    // were answered then, and its own counts fit.
    const bool direct = kept.direct && keptStands(kept, client)
        && tesk::countsFit(kept.plan, outputCount, std::max(inputCount, 0)) && outputCount >= 0;
    // The general road also takes a default caller.
    if (!direct && (!kept.fixed || !client || !takesKeptRoad()))
        return std::nullopt;
    if (direct && kept.straight)
        return callStraight(kept, outputCount, outputs, inputCount, inputs, client);
    // Asked before the call: a method that updates its class frees the record it is read from.
    const bool ask = direct && !kept.straightAsked;
    const bool single = ask && singleDefinition();
    const bool result = runKept(kept, direct, isStatic, outputCount, outputs, inputCount, inputs, client);
    if (ask && keptStands(kept, client))
        askStraight(kept, isStatic, single);
    return result;
}

bool OpaqueMethodCallMetaData::runKept(KeptMethod& kept, bool direct, bool isStatic, int outputCount,
    vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs, const COSClient* client,
    const COSValue* converted, std::int32_t done)
{
    bool result = false;
    try {
        loadArguments(nullptr, outputCount, inputCount, inputs);
        COSMethodInfo* method = nullptr;
        if (done > 0) {
            enterKept(kept);
            std::copy_n(converted, done, convertedInputs_.begin());
            convertedCount_ = done;
            method = matchKept(kept, client, done);
        } else {
            method = direct ? takeKept(kept, client) : resolveKeptCMethod(kept, client);
        }
        if (method) {
            if (isStatic)
                checkStatic(method);
            // Arguments that fit a plan of fixed counts are within the method's maxima.
            result = plan_ == &kept.plan && kept.fixed ? invokeKept(method, outputs, client)
                                                       : callCMethod(method, outputs, client);
        }
        cleanupArgs();
    } catch (...) {
        cleanupArgs();
        throw;
    }
    return result;
}

void OpaqueMethodCallMetaData::askStraight(KeptMethod& kept, bool isStatic, bool single)
{
    tesk::SignaturePlan& plan = kept.plan;
    const std::int32_t inputs = plan.getNumberOfInputs();
    const std::int32_t outputs = plan.getNumberOfOutputs();
    bool fits = !isStatic && single && inputs <= KeptMethod::kStraightSlots
        && outputs <= KeptMethod::kStraightSlots;
    for (std::int32_t i = 0; i < outputs; ++i)
        if (!plan.knownOutput(i))
            return;
    for (std::int32_t i = 0; i < inputs; ++i) {
        const tesk::SignaturePlan::Slot* known = plan.knownInput(i);
        if (!known)
            return;
        fits = fits && known->conversion && known->checksNothing && known->ownsNothing
            && known->name != metaData_->getAnyID();
    }
    kept.straight = fits && kept.direct;
    kept.straightAsked = kept.method != nullptr;
}

bool OpaqueMethodCallMetaData::callStraight(KeptMethod& kept, int outputCount, vqArray_tag** outputs,
    int inputCount, const vqArray_tag** inputs, const COSClient* client)
{
    tesk::SignaturePlan& plan = kept.plan;
    COSMethodInfo* const method = kept.method;
    const std::int32_t count = std::max(inputCount, 0);
    COSValue converted[KeptMethod::kStraightSlots];
    ++kept.users;
    std::int32_t done = 0;
    try {
        for (; done < count; ++done) {
            // Null once a conversion changed a type: the kept road asks afresh from here.
            const tesk::SignaturePlan::Slot* known = plan.knownInput(done);
            if (!known)
                break;
            converted[done] = known->conversion->from(COSValue(inputs ? inputs[done] : nullptr));
        }
    } catch (...) {
        destroyPlanned(plan, converted, done);
        --kept.users;
        throw;
    }
    if (done < count) {
        --kept.users;
        return runKept(kept, true, false, outputCount, outputs, inputCount, inputs, client, converted, done);
    }
    // A method writes its first output even when none is asked for.
    COSValue results[KeptMethod::kStraightSlots];
    try {
        tesk::ClientTracker tracker(
            kept.callingClass ? kept.callingClass->getClient() : metaData_->getDefaultClient(), 0);
        int left = outputCount;
        method->invoke(client, left, results, count, count > 0 ? converted : nullptr);
        handOverPlanned(plan, results, outputs, handedOut(left, outputCount, outputs));
    } catch (...) {
        destroyPlanned(plan, converted, done);
        --kept.users;
        throw;
    }
    // Scalars need nothing to go while their types are the ones kept.
    if (tesk::COSContextI::getTypeGeneration() != kept.typeGeneration)
        destroyPlanned(plan, converted, done);
    --kept.users;
    return true;
}

bool OpaqueMethodCallMetaData::invokeKept(
    COSMethodInfo* method, vqArray_tag** outputs, const COSClient* client)
{
    tesk::ClientTracker tracker(
        callingClass_ ? callingClass_->getClient() : metaData_->getDefaultClient(), 0);
    const int requested = outputCount_;
    method->invoke(client, outputCount_, outputs_.data(), inputCount_, invokeInputs(convertedInputs_));
    handOverConverted(method, outputs, handedOut(outputCount_, requested, outputs));
    return true;
}

bool OpaqueMethodCallMetaData::callCMethod(
    COSMethodInfo* method, vqArray_tag** outputs, const COSClient* client)
{
    if (!method)
        return false;
    tesk::SignaturePlan* plan = method == currentMethod_ ? plan_ : nullptr;
    tesk::MethodMaxima const most = plan ? tesk::maximaOf(*plan) : tesk::maximaOf(method);
    if (outputCount_ > most.outputs || inputCount_ > most.inputs) {
        if (!singleDefinition())
            return false;
        if (outputCount_ > most.outputs)
            matrix::detail::error_maxlhs();
        matrix::detail::error_maxrhs();
    }
    return runAsCallingClass(
        method, outputs, client, convertedInputs_, 0, &OpaqueMethodCallMetaData::handOverConverted);
}

void OpaqueMethodCallMetaData::handOverConverted(COSMethodInfo* method, vqArray_tag** outputs, int count)
{
    if (passThrough_) {
        handOverArrays(method, outputs, count);
        return;
    }
    // The kept method's plan answers for its signature.
    if (tesk::SignaturePlan* plan = method == currentMethod_ ? plan_ : nullptr) {
        handOverPlanned(*plan, outputs_.data(), outputs, count);
        return;
    }
    const tesk::COSMethodSignature* signature = method->getMethodSignature();
    for (int i = 0; i < count; ++i) {
        const tesk::COSNameID asked = signature ? signature->getOutputType(i) : tesk::COSNameID();
        tesk::COSTypeConversion* conversion
            = tesk::COSTypeRepository::getConversion(metaData_->getAnyID(), asked);
        if (!conversion)
            continue;
        outputs[i] = tesk::pointerValue<vqArray_tag*>(conversion->to(outputs_[static_cast<std::size_t>(i)]));
        if (tesk::COSDataType* type = tesk::dataTypeOf(asked))
            type->destroy(outputs_[static_cast<std::size_t>(i)]);
        outputs_[static_cast<std::size_t>(i)] = COSValue();
    }
}

void OpaqueMethodCallMetaData::handOverPlanned(
    tesk::SignaturePlan& plan, COSValue* values, vqArray_tag** outputs, int count)
{
    for (int i = 0; i < count; ++i) {
        // The plan answers by the slot, and asks for its type name only the first time.
        const tesk::SignaturePlan::Slot* known = plan.knownOutput(i);
        tesk::COSTypeConversion* conversion
            = known ? known->conversion : plan.outputConversion(i, metaData_->getAnyID());
        if (!conversion)
            continue;
        outputs[i] = tesk::pointerValue<vqArray_tag*>(conversion->to(values[i]));
        // A scalar needs no call to go. Asked after the conversion, which may have changed a type.
        known = plan.knownOutput(i);
        const bool ownsNothing = known ? known->ownsNothing : plan.outputOwnsNothing(i);
        if (tesk::COSDataType* type = ownsNothing ? nullptr : known ? known->type : plan.outputDataType(i))
            type->destroy(values[i]);
        values[i] = COSValue();
    }
}

bool OpaqueMethodCallMetaData::callMMethod(
    COSMethodInfo* method, vqArray_tag** outputs, const COSClient* client)
{
    if (!method)
        return false;
    tesk::MethodMaxima const most = tesk::maximaOf(method);
    if (outputCount_ > most.outputs)
        matrix::detail::error_maxlhs();
    if (inputCount_ > most.inputs)
        matrix::detail::error_maxrhs();
    return runAsCallingClass(
        method, outputs, client, rawInputs_, 1, &OpaqueMethodCallMetaData::handOverArrays);
}

void OpaqueMethodCallMetaData::handOverArrays(COSMethodInfo*, vqArray_tag** outputs, int count)
{
    for (int i = 0; i < count; ++i) {
        outputs[i] = tesk::pointerValue<vqArray_tag*>(outputs_[static_cast<std::size_t>(i)]);
        outputs_[static_cast<std::size_t>(i)] = COSValue();
    }
}

bool OpaqueMethodCallMetaData::runAsCallingClass(COSMethodInfo* method, vqArray_tag** outputs,
    const COSClient* client, Values& inputs, std::int32_t depthOffset, HandOver handOver)
{
    const COSClient* const fallback = metaData_->getDefaultClient();
    if (metaData_->isConstructor()) {
        tesk::ClientTracker tracker(
            callingClass_ ? callingClass_->getConstructorClient() : fallback, depthOffset);
        callConstructor(method, inputCount_ > 0 ? inputs.data() : nullptr, client);
        return true;
    }
    tesk::ClientTracker tracker(callingClass_ ? callingClass_->getClient() : fallback, depthOffset);
    const int requested = outputCount_;
    method->invoke(
        client ? client : fallback, outputCount_, outputs_.data(), inputCount_, invokeInputs(inputs));
    (this->*handOver)(method, outputs, handedOut(outputCount_, requested, outputs));
    return true;
}

void OpaqueMethodCallMetaData::callConstructor(
    COSMethodInfo* method, COSValue* inputs, const COSClient* client)
{
    COSClassI* target = metaData_->getClass();
    const tesk::COSMethodSignature* signature = method->getMethodSignature();
    if (!target || !signature || !signature->getOutputTypes().hasMoreElements())
        tesk::throwError<tesk::MustReturnObjectMsgException>(metaData_->getClassID().getText());
    tesk::ConstructorInstanceData* record = tesk::ConstructorInstanceData::current();
    outputs_[0] = COSValue();
    if (record && record->getObjectArray())
        outputs_[0] = COSValue(vqCreateSharedCopyNotOnArrayList(record->getObjectArray()));
    tesk::COSConstructorInfo info;
    info.classID = target->getClassID();
    info.method = method;
    info.outputCount = 1;
    info.outputs = outputs_.data();
    info.inputCount = inputCount_;
    info.inputs = inputs;
    try {
        target->callConstructor(info, client);
    } catch (...) {
        vqDestroyArray(tesk::pointerValue<vqArray_tag*>(outputs_[0]));
        outputs_[0] = COSValue();
        throw;
    }
    auto* result = tesk::pointerValue<vqArray_tag*>(outputs_[0]);
    outputs_[0] = COSValue();
    if (record) {
        if (result) {
            COSClassI* made = teskIsTESK(result) ? omGetHomogeneousClass(result, false) : nullptr;
            if (!made || made->getClassID() != record->getClassID()) {
                vqDestroyArray(result);
                tesk::throwError<tesk::MustReturnObjectMsgException>(record->getClassID().getText());
            }
        }
        record->setObjectArray(result ? vqCreateSharedDataCopy(result) : nullptr);
    }
    vqDestroyArray(result);
}

[[gnu::flatten]] void OpaqueMethodCallMetaData::callChosenMethod(COSMethodInfo*& method, bool languageDefined,
    int outputCount, vqArray_tag** outputs, int inputCount, const vqArray_tag** inputs,
    const COSClient* client)
{
    loadArguments(nullptr, outputCount, inputCount, inputs);
    try {
        if (languageDefined) {
            callMMethod(method, outputs, client);
        } else {
            method = resolveCMethod(client);
            callCMethod(method, outputs, client);
        }
    } catch (...) {
        endArguments();
        throw;
    }
    endArguments();
}
