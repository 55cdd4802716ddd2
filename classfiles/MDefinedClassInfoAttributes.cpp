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
#include "foundation/findCalledFunction.h"

namespace tesk {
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
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    if (Mfunction_handle* const function
        = dispatcher ? findCalledFunction(*dispatcher, "regexprep", 3, args) : nullptr)
        function->dispatch_fh(1, result, 3, args);
    else
        vqInvokeFunctionHandle(nullptr, 1, result, 3, args);
    // Read before the temporaries go, which frees the output.
    out = vqArrayToStdString(result[0]);
    return true;
}

} // namespace tesk
