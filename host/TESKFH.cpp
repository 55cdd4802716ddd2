#include "host/TESKFH.h"

#include "classes/COSClassI.h"
#include "classfiles/getMethodFromNameAndContext.h"

namespace tesk {

namespace {

// Asking which function a handle reaches never loads the class's file.
Mfh_DOVRIK_fn* functionOfClass(const COSNameID& classID, const COSString& name, bool external)
{
    COSClassI* cls = COSClassI::igetClass(classID, false);
    return cls ? getMethodFromNameAndContext(cls, name.getText(), external) : nullptr;
}

} // namespace

TESKFH::TESKFH(COSNameID classID, const char* functionName)
    : classID_(std::move(classID))
    , name_(functionName)
{
}

Mfh_DOVRIK_fn* TESKLocalFH::getFunction()
{
    return functionOfClass(getClassID(), getName(), false);
}

Mfh_DOVRIK_fn* TESKMethodFH::getFunction()
{
    return functionOfClass(getClassID(), getName(), isExternal());
}

} // namespace tesk
