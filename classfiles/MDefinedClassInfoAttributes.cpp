// The two rewrites of attribute texts before they are evaluated.
#include <cstring>
#include <string>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSPropInfo.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {
namespace {

// "regexprep" as a call of the name from the code running now would reach it.
Mfunction_handle* findRegexprep(vqArray_tag** args)
{
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    if (!dispatcher)
        return nullptr;
    Mfh_DOVRIK_fn* const scope = Mdispatcher::GetCurrentlyExecutingFunctionScopeOnQueryableExecutionStack();
    const int index = dispatcher->set_hfuncname_to_funcidx(
        ut_namehash_add(dispatcher->get_namehash(kFunctionNameHash), "regexprep"));
    Mfunction_handle* const binding = dispatcher->get_binding(scope, index);
    Mfunction_handle* function = binding ? binding->lookup(3, args) : nullptr;
    if (dispatcher->GetBestCaseMatch(scope, index))
        function = dispatcher->lookup(scope, index, 3, args, nullptr);
    return function;
}

} // namespace

const char* MDefinedClassInfo::preprocessAttribute(
    COSClassI* metaClass, const char* attrName, const char* valueText) const
{
    if (!metaClass || !attrName || !valueText)
        return valueText;
    const COSPropInfo* const property = cosiToProp(metaClass->getProperty(COSNameID(attrName)));
    if (!property || property->getDataType().getID() != COSNameID("ExtendedMemberAccess"))
        return valueText;
    // The bare words read as names when evaluated; only their quoted forms are values.
    static const char* const kAccessWords[][2] = {
        { "private", "'private'" },
        { "immutable", "'immutable'" },
        { "protected", "'protected'" },
        { "public", "'public'" },
    };
    for (const auto& word : kAccessWords)
        if (std::strcmp(valueText, word[0]) == 0)
            return word[1];
    return valueText;
}

bool MDefinedClassInfo::preprocessMetaClassValues(const char* valueText, std::string& out) const
{
    if (!valueText || !std::strchr(valueText, '?'))
        return false;
    vqArray_tag* args[3] = {};
    ScopeExit destroyArgs([&args] {
        for (vqArray_tag* arg : args)
            vqDestroyArray(arg);
    });
    args[0] = vqCreateString(valueText);
    args[1] = vqCreateString("?(\\.?\\w+)+");
    args[2] = vqCreateString("tesk_meta_class_without_init_('$1')");

    vq::TemporaryScope temporaries;
    vqArray_tag* result[1] = {};
    if (Mfunction_handle* const function = findRegexprep(args))
        function->dispatch_fh(1, result, 3, args);
    else
        vqInvokeFunctionHandle(nullptr, 1, result, 3, args);
    // Read before the temporaries go, which frees the output.
    out = vqArrayToStdString(result[0]);
    return true;
}

} // namespace tesk
