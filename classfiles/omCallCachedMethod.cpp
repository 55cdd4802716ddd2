#include <climits>
#include <optional>

#include <dispatcher/Mfunction_handle.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omCallMethod.h>
#include <vq/vqError.h>

#include "classes/COSClassI.h"
#include "classes/ClientTracker.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MExtendedCPPMethodInfo.h"
#include "classfiles/MFunctionInfo.h"
#include "classfiles/MMethodInfo.h"

namespace {

/// The class the method's code runs for; null for a method of no class.
tesk::COSClass* classOf(const tesk::MScopedMethodInfo& method)
{
    if (const auto* declared = dynamic_cast<const tesk::MMethodInfo*>(&method))
        return declared->getClass();
    if (const auto* extended = dynamic_cast<const tesk::MExtendedCPPMethodInfo*>(&method))
        return extended->getClassObject();
    if (const auto* classFunction = dynamic_cast<const tesk::MFunctionInfo*>(&method))
        return classFunction->getOwner()->getClassObject();
    return nullptr;
}

} // namespace

void omCallCachedMethod(
    tesk::COSMethodInfo* method, int outputCount, vqArray_tag** outputs, int inputCount, vqArray_tag** inputs)
{
    // Only methods written in the environment's language are cached by the adaptors.
    auto* const scoped = dynamic_cast<tesk::MScopedMethodInfo*>(method);
    if (!scoped)
        return;
    scoped->init();
    Mfh_DOVRIK_fn* const function = scoped->getFunction();
    if (!function) {
        if (const char* owner = scoped->getUndefinedOwnerName())
            tesk::throwError<tesk::MethodUndefinedException>(scoped->getName(), owner);
        return;
    }
    std::optional<tesk::ClientTracker> caller;
    if (tesk::COSClassI* cls = tesk::COSClassI::from(classOf(*scoped)))
        caller.emplace(cls->getClient(), 1);
    // The adaptor checked nothing: the counts are held to the signature before the code runs.
    if (const tesk::COSMethodSignature* signature = scoped->getMethodSignature()) {
        const int maxOutputs = signature->isVariableOutputs() ? INT_MAX : signature->getNumberOfOutputs();
        const int maxInputs = signature->isVariableInputs() ? INT_MAX : signature->getNumberOfInputs();
        if (outputCount > maxOutputs)
            matrix::detail::error_maxlhs();
        if (inputCount > maxInputs)
            matrix::detail::error_maxrhs();
    }
    if (inputCount < 0)
        matrix::detail::error_minrhs();
    function->dispatch_fh(outputCount, outputs, inputCount, inputs);
}
