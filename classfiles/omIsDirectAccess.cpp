#include "classfiles/omIsDirectAccess.h"

#include "classes/COSClassI.h"
#include "classfiles/MPropInfo.h"

namespace tesk {

bool omIsDirectReadAccess(COSPropInfo* property, COSClassI* definingClass)
{
    if (definingClass && definingClass->usesCustomMetaData())
        return false;
    auto* const described = dynamic_cast<MPropInfo*>(property);
    if (!described)
        return false;
    described->init();
    if (described->isDependent() || described->hasGetFunctionName() || described->isListenerGetAllowed())
        return false;
    return described->isAnyType();
}

bool omIsDirectWriteAccess(COSPropInfo* property, COSClassI*)
{
    auto* const described = dynamic_cast<MPropInfo*>(property);
    if (!described)
        return false;
    described->init();
    return !described->hasSetFunctionName() && !described->isListenerSetAllowed();
}

} // namespace tesk
