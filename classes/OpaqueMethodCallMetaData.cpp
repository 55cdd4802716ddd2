// Resolution of a method call in the caller's context: the definition chosen, access, static
// and sealed checks. The arguments' conversion is in the call's file.
#include "classes/OpaqueMethodCallMetaData.h"

#include <utility>
#include <vector>

#include <resource/BaseMsgID.h>
#include <services/io.h>
#include <tesk/COSClient.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSelector.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/MethodCallRules.h"
#include "classes/OpaqueMethodMetaData.h"
#include "classes/omClassFileServices.h"
#include "foundation/COSContextI.h"
#include "foundation/COSPackageI.h"
#include "foundation/MethodData.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

using tesk::COSClassI;
using tesk::COSClient;
using tesk::COSMethodInfo;
using tesk::COSNameID;
using tesk::COSValue;
using tesk::MethodsAttributes;

namespace keys = component_DOVRIK::catalog_class;

namespace {

// Null meta data counts as not language-defined, so passThrough_ is then false.
bool isAllLanguageDefined(const OpaqueMethodMetaData* metaData)
{
    return metaData && (metaData->getAttributes()->flags & MethodsAttributes::kAllLanguageDefined);
}

// The access the caller passes for a definition of the defining class.
bool hasAccess(const COSClient* client, const COSMethodInfo* method, COSClassI* definingClass)
{
    // A call without a client is judged as the public client. A definition without a defining
    // class is asked about under an empty class name.
    const COSClient* caller = client ? client : COSGetPublicClient();
    return caller->doesClientHaveAccess(
        method->getExtendedAccess(), definingClass ? definingClass->getClassID() : COSNameID());
}

} // namespace

OpaqueMethodCallMetaData::OpaqueMethodCallMetaData(OpaqueMethodMetaData* metaData)
    : outputs_(10)
    , convertedInputs_(10)
    , rawInputs_(10)
{
    // Goes through the setter so that passThrough_ is worked out in one place, for a new object as
    // for a reused one.
    setMethodCallMetaData(metaData);
}

void OpaqueMethodCallMetaData::setMethodCallMetaData(OpaqueMethodMetaData* metaData)
{
    metaData_ = metaData;
    // Derived from the meta data, so the two must change together.
    passThrough_ = isAllLanguageDefined(metaData);
}

// Searches the class definitions only: it asks no package selector and leaves keepable_ as it was.
COSMethodInfo* OpaqueMethodCallMetaData::resolveMMethod(const COSClient* client)
{
    return getMethodInContext(client);
}

// Takes one of three roads: a selector from the package's infos, the package's functions, or the
// search in the caller's context. Only the last can make the result keepable.
COSMethodInfo* OpaqueMethodCallMetaData::resolveCMethod(const COSClient* client)
{
    // Cleared first, because the selector and package roads return without setting it.
    keepable_ = false;
    tesk::COSMethodSelector* selector = nullptr;
    if (tesk::COSPackageI* package = metaData_->getPackage())
        for (std::size_t i = 0; i < package->getNumberOfInfos() && !selector; ++i)
            selector = package->getInfo(i)->getMethodSelector();
    if (!selector) {
        if (metaData_->isPackageFunction())
            return currentMethod_ = getPackageFunction();
        currentMethod_ = getMethodInContext(client);
        // A result is kept only if no definition was turned down for its arguments on the way.
        // With two definitions where the first refuses the arguments and the second takes them,
        // argumentsChose_ is true and the choice holds for this call alone.
        keepable_ = currentMethod_ && !argumentsChose_;
        return currentMethod_;
    }
    tesk::COSMethodList* candidates = metaData_->getClass()
        ? metaData_->getClass()->getAnyMethod(metaData_->getMethodName())
        : metaData_->getPackage()->getAnyPublicFunction(metaData_->getMethodName());
    if (!candidates)
        return currentMethod_;
    // The selector takes plain array pointers, so the raw input values are unwrapped into a list
    // of their own.
    std::vector<const vqArray_tag*> inputs(static_cast<std::size_t>(inputCount_));
    for (std::int32_t i = 0; i < inputCount_; ++i)
        inputs[static_cast<std::size_t>(i)]
            = tesk::pointerValue<const vqArray_tag*>(rawInputs_[static_cast<std::size_t>(i)]);
    currentMethod_ = selector->selectMethod(candidates->getMethods(), outputCount_, inputCount_,
        inputCount_ > 0 ? inputs.data() : nullptr, metaData_->isStatic());
    // The match is run for its effect on the arguments too. A mismatch drops what was converted,
    // but the selector's choice still stands.
    if (currentMethod_ && !doesMethodMatchArgs(currentMethod_))
        cleanupArgs();
    return currentMethod_;
}

// Tries the functions of the name in list order and stops at the first whose arguments match. When
// none matches, the last one tried is returned: with three functions that all refuse, the third.
COSMethodInfo* OpaqueMethodCallMetaData::getPackageFunction()
{
    tesk::COSMethodList* functions = metaData_->getPackage()->getFunction(metaData_->getMethodName());
    const auto* list = dynamic_cast<const tesk::COSMethodListI*>(functions);
    if (!list)
        return currentMethod_;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // Conversions left from an earlier attempt must go before the next match. After a
        // successful match the loop breaks before the second cleanup, so the converted arguments
        // survive for the call.
        cleanupArgs();
        currentMethod_ = tesk::cosiToMethod(list->at(i));
        if (doesMethodMatchArgs(currentMethod_))
            break;
        cleanupArgs();
    }
    return currentMethod_;
}

// Resolves in full, then records the result in the kept entry if it may serve later calls. The
// method is returned whether or not it was recorded.
COSMethodInfo* OpaqueMethodCallMetaData::resolveKeptAfresh(KeptMethod& kept, const COSClient* client)
{
    // Read before resolving: a class the resolution builds changes the generation.
    const std::uint64_t generation = COSClassI::getResolutionGeneration();
    const std::uint64_t typeGeneration = tesk::COSContextI::getTypeGeneration();
    COSMethodInfo* method = resolveCMethod(client);
    // Emptied before the conditions are tested, so a result that may not be kept leaves no earlier
    // method behind.
    kept.method = nullptr;
    kept.straight = false;
    kept.straightAsked = false;
    // A call without a client is not recorded, and while the entry has users its plan is left
    // alone.
    if (method && client && keepable_ && kept.users == 0) {
        // A signature of more slots than the plan holds in place makes it allocate.
        tesk::translateOutOfMemory([&] { kept.plan.reset(method->getMethodSignature()); });
        // Set only after the plan was filled: if that raises, the entry still has no method.
        kept.method = method;
        // Belongs to this very method, since keepable_ is true only after the context search,
        // which sets callingClass_ whenever it returns a method it found.
        kept.callingClass = callingClass_;
        kept.client = client;
        kept.clientClassID = client->getClassID();
        kept.systemClient = client->isSystemClient();
        kept.generation = generation;
        kept.typeGeneration = typeGeneration;
        // Fixed means exact declared lists: a signature with varargin or varargout is out, as are
        // M methods and package functions.
        kept.fixed = kept.plan.getSignature() && !kept.plan.isVariableInputs()
            && !kept.plan.isVariableOutputs() && !tesk::omIsMMethodInfo(method)
            && !tesk::omIsPackageFunctionInfo(method);
        // Evaluated last, as it needs fixed to hold first.
        kept.direct = kept.fixed && takesKeptRoad();
    }
    return method;
}

// Finds the first definition that the caller may use and whose arguments match, and leaves its
// class in callingClass_ with the arguments converted. Null means that nothing fitted; a
// definition that stands alone raises an error if access or the static rule refuses it.
COSMethodInfo* OpaqueMethodCallMetaData::getMethodInContext(const COSClient* client)
{
    argumentsChose_ = false;
    COSClassI* target = metaData_->getClass();
    if (!target)
        return currentMethod_;
    currentMethod_ = nullptr;
    const COSNameID& methodName = metaData_->getMethodName();
    const bool isStatic = metaData_->isStatic();
    // The standard clients name no class.
    COSClassI* caller = client && !client->getClassID().isEmpty()
        ? COSClassI::igetClass(client->getClassID(), false)
        : nullptr;
    // Carries a protected definition found in the caller's class over to the second pass, where it
    // opens the target's protected definitions.
    bool protectedGrant = false;

    // First pass: the caller's own private definitions, which its subclasses cannot see.
    if (caller && target->isDerivedFrom(caller->getClassID())) {
        const tesk::MethodData& own = caller->getMethodData(methodName);
        // Skips the walk when the caller's class has neither private nor protected definitions of
        // the name.
        if (own.attributes.flags & (MethodsAttributes::kOwnPrivate | MethodsAttributes::kHasProtected)) {
            for (std::size_t i = 0; i < own.accessibleDefinitions.size(); ++i) {
                tesk::COSInterface* element = own.accessibleDefinitions.at(i);
                convertedCount_ = 0;
                currentMethod_ = tesk::cosiToMethod(element);
                if (!currentMethod_)
                    continue;
                tesk::MemberAccess const access = currentMethod_->getMemberAccess();
                // A protected definition is only noted here, so that the second pass picks from
                // what the target class sees.
                if (access == tesk::kProtectedAccess) {
                    protectedGrant = true;
                    currentMethod_ = nullptr;
                    continue;
                }
                if (access != tesk::kPrivateAccess) {
                    cleanupArgs();
                    continue;
                }
                if (!doesMethodMatchArgs(currentMethod_)) {
                    argumentsChose_ = true;
                    cleanupArgs();
                    continue;
                }
                if (isStatic && !currentMethod_->isStatic()) {
                    // With several definitions a non-static one is passed over, since another may
                    // fit; only a sole definition raises.
                    if (own.attributes.definitionCount == 1)
                        tesk::throwError<tesk::InvalidStaticMethodMsgException>(
                            currentMethod_->getName(), target->getClassID().getText());
                    // The arguments have already matched at this point, so their conversion must
                    // be undone before moving on.
                    cleanupArgs();
                    continue;
                }
                callingClass_ = COSClassI::igetClassOfMember(element);
                return currentMethod_;
            }
        }
    }

    // Second pass: every definition the target class sees.
    const tesk::MethodData& record = target->getMethodData(methodName);
    const tesk::COSMethodListI& definitions = record.accessibleDefinitions;
    const bool single = singleDefinition();
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        // Cleaning up at the top covers each continue below, whichever check turned the previous
        // definition down.
        cleanupArgs();
        tesk::COSInterface* element = definitions.at(i);
        COSClassI* definingClass = COSClassI::igetClassOfMember(element);
        currentMethod_ = tesk::cosiToMethod(element);
        if (!currentMethod_)
            continue;
        tesk::MemberAccess const access = currentMethod_->getMemberAccess();
        // The grant reaches protected definitions only.
        bool granted = (protectedGrant && access == tesk::kProtectedAccess)
            || hasAccess(client, currentMethod_, definingClass);
        if (!granted && caller && access == tesk::kProtectedAccess) {
            // Reached only while no grant is in force, so the assignment cannot withdraw one. A
            // grant gained here also serves the protected definitions that follow.
            protectedGrant = caller->hasMatchingProtectedMethod(methodName, target, currentMethod_);
            granted = protectedGrant;
        }
        if (!granted) {
            if (single)
                tesk::throwError<tesk::MethodAccessMsgException>(
                    currentMethod_->getName(), definingClass ? definingClass->getClassID().getText() : "");
            continue;
        }
        if (isStatic && !currentMethod_->isStatic()) {
            if (single)
                tesk::throwError<tesk::InvalidStaticMethodMsgException>(
                    currentMethod_->getName(), target->getClassID().getText());
            continue;
        }
        if (doesMethodMatchArgs(currentMethod_)) {
            callingClass_ = definingClass;
            return currentMethod_;
        }
        // Access and the static rule were met and only the arguments failed, so a later match
        // depends on this call's arguments and is not kept.
        argumentsChose_ = true;
    }
    cleanupArgs();
    return nullptr;
}

// A null method passes, which leaves reporting an unresolved call to the caller.
void OpaqueMethodCallMetaData::checkStatic(COSMethodInfo* method)
{
    if (!method || method->isStatic())
        return;
    COSClassI* target = metaData_->getClass();
    tesk::throwError<tesk::InvalidStaticMethodMsgException>(
        method->getName(), target ? target->getClassID().getText() : "");
}

// Applies to unsealed methods called with inputs on a heterogeneous hierarchy; inherited kinds and
// destructors are exempt. It reads callingClass_, so resolution has to come first.
void OpaqueMethodCallMetaData::checkSealed(COSMethodInfo* method)
{
    COSClassI* target = metaData_->getClass();
    if (!method || method->isSealed() || inputCount_ <= 0 || !tesk::derivesFromHeterogeneous(target)
        || method->isInheritedKind() || tesk::omIsDestructorMethod(method))
        return;
    // Looks at each input, because the heterogeneous array need not be the first argument.
    for (std::int32_t i = 0; i < inputCount_; ++i) {
        const auto* array = tesk::pointerValue<const vqArray_tag*>(rawInputs_[static_cast<std::size_t>(i)]);
        if (!vqIsHeterogeneousArray(array))
            continue;
        COSClassI* common = omGetHomogeneousClass(array, true);
        // The array matters only if its common class derives from the class that defines the
        // method; otherwise the next input is looked at.
        if (!common || !callingClass_ || !common->isDerivedFrom(callingClass_->getClassID()))
            continue;
        const char* arrayName = ioGetArrayName(array);
        // An array without a name, null or empty, gets the message that names its common class
        // instead.
        if (arrayName && *arrayName)
            vqErrMsgId(keys::key_UnsealedMethod(method->getName(), arrayName, method->getName()));
        vqErrMsgId(keys::key_UnsealedMethodNoName(method->getName(), common->getName(), method->getName()));
    }
}
