#include <tesk/teskMAPI.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/getClassNameFromPath.h"
#include "foundation/findCalledFunction.h"

namespace tesk {
namespace {

// Code that called the name before the class existed must resolve it again.
void forgetResolvedName(const char* name)
{
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    if (!dispatcher)
        return;
    dispatcher->clear_FuncidxTuple(internFunctionIndex(*dispatcher, name));
}

// A path that names no class is refused before anything is registered under the empty name.
[[noreturn]] void refuseEmptyName()
{
    if (Mdispatcher* const dispatcher = Mdispatcher::pDMain)
        dispatcher->sname_error(kFunctionNameHash, "");
    vqErrMsgIdAndTxt(kMdErrInvalidName, "%s", "A function name must not be empty.");
}

} // namespace

COSNameID teskMAPI_NewClass(const char* path, bool /*unused*/)
{
    bool classFolder = false;
    COSString name = getClassNameFromPath(path, &classFolder);
    const char* const text = name.getText();
    const COSNameID classID(text);

    if (COSClassI* const existing = COSClassI::igetClass(classID, false)) {
        auto* const record = dynamic_cast<MDefinedClassInfo*>(existing->getInfo());
        if (!record)
            throwError<AttemptToShadowBuiltinClassMsgException>(existing->getClassID().getText());
        record->getLookupEnv().getClassDefFcn();
        return classID;
    }

    if (!text || !*text)
        refuseEmptyName();
    MDefinedClassInfo::create(std::move(name), classFolder, path);
    forgetResolvedName(classID.getText());
    return classID;
}

} // namespace tesk
