#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClient.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/ClientTracker.h"
#include "foundation/COSContextI.h"

namespace {

// A class method run for its dispatch types speaks for the class of the first; anything else
// is the public caller.
const tesk::COSClient* clientOfFunction(const Mfh_DOVRIK_fn& function)
{
    if (function.get_FunctionType() != kClassMethodFunctionType || function.get_dispatch_types().empty())
        return COSGetPublicClient();
    Mobject_system* os = mdGetObjectSystem();
    const char* name = os ? os->getTypeName(function.get_dispatch_types().front()) : nullptr;
    tesk::COSClassI* cls = name ? tesk::COSClassI::igetClass(tesk::COSNameID(name), false) : nullptr;
    return cls ? cls->getClient() : COSGetPublicClient();
}

} // namespace

const tesk::COSClient* omGetClient()
{
    if (!Mdispatcher::pDMain)
        return COSGetPublicClient();
    Mfh_DOVRIK_fn* executing = Mdispatcher::GetCurrentlyExecutingFunctionScopeOnQueryableExecutionStack();
    if (!executing)
        return COSGetPublicClient();
    std::int32_t depth = tesk::ClientTracker::currentExecutionDepth();
    // An adaptor runs one frame deeper than the code it stands for.
    const bool adaptor = executing->get_FunctionType() == kAdaptorFunctionType;
    if (adaptor)
        --depth;
    tesk::ClientData const top = tesk::COSContextI::igetThreadContext()->getTopClient();
    // An entry pushed for a deeper or the same function still runs; one pushed below the
    // executing function belongs to a caller of it.
    if (depth <= top.depth)
        return top.client ? top.client : clientOfFunction(*executing);
    if (adaptor) {
        executing = Mdispatcher::GetPreviouslyExecutingFunctionScopeOnQueryableExecutionStack();
        if (!executing)
            return COSGetPublicClient();
    }
    return clientOfFunction(*executing);
}
