#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskFunctionHandles.h>
#include <tesk/teskParentFunction.h>
#include <vq/vq.h>

#include <cstring>
#include <string>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "foundation/SchemaClassIDs.h"
#include "host/getExecutingClassName.h"

namespace {

using namespace tesk;
namespace keys = component_DOVRIK::catalog_class;

COSClassI* classWithoutLoading(const COSNameID& name)
{
    return name.isEmpty() ? nullptr : COSClassI::igetClass(name, false);
}

COSMethodInfo* firstMethod(COSMethodList* list)
{
    if (!list)
        return nullptr;
    COSIterator it = list->getMethods();
    return it.hasMoreElements() ? cosiToMethod(it.nextElement()) : nullptr;
}

// The running function's own name, without the class or package that qualifies
// it.
std::string runningFunctionName()
{
    Mfh_DOVRIK_fn* running = Mdispatcher::GetCurrentlyExecutingFunctionNotBuiltinOnQueryableExecutionStack();
    const char* name = running ? running->get_complete_name() : nullptr;
    if (!name)
        return {};
    const char* dot = std::strrchr(name, '.');
    return dot ? dot + 1 : name;
}

} // namespace

void teskParentFunction(int /*nlhs*/, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    // Generated code always passes both names, but nothing is read that was not
    // passed.
    if (nrhs < 2)
        matrix::detail::error_minrhs();
    plhs[0] = nullptr;
    const std::string methodName = vqArrayToStdString(prhs[0]);
    const std::string baseName = vqArrayToStdString(prhs[1]);
    const COSNameID baseID(baseName.c_str());

    COSClassI* base = classWithoutLoading(baseID);
    if (!base)
        vqErrMsgId(keys::key_InvalidBaseClass(baseName.c_str()));
    COSClassI* calling = classWithoutLoading(getExecutingClassName());
    if (!calling)
        vqErrMsgId(keys::key_InvalidBaseClassCall());
    if (!calling->isDerivedFrom(baseID))
        vqErrMsgId(keys::key_InvalidBaseClass(baseName.c_str()));

    COSMethodInfo* method = firstMethod(base->getAnyProtectedMethod(COSNameID(methodName.c_str())));
    if (!method)
        vqErrMsgId(keys::key_InvalidBaseClassMethod(methodName.c_str(), baseName.c_str()));
    if (runningFunctionName() != method->getName())
        vqErrMsgId(keys::key_DifferentBaseClassMethod());

    vqArray_tag* handle = teskCreateMethodFunctionHandle(
        baseID, methodName.c_str(), omIsMethodExternal(method), true, method->isStatic());
    if (!handle)
        vqErrMsgId(keys::key_InvalidBaseClassMethod(methodName.c_str(), baseName.c_str()));
    plhs[0] = handle;
}
