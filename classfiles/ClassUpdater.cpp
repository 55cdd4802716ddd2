// Bringing a class up to date with its class file before it is used.
#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"

namespace tesk {

ClassUpdater::ClassUpdater(COSNameID name)
    : className(std::move(name))
    , currentClass(COSClassI::igetClass(className, false))
    , classInfo(omGetMDefinedClassInfo(currentClass))
{
}

bool ClassUpdater::needToUpdate() const
{
    return classInfo && classInfo->getLookupEnv().isCheckPending();
}

void ClassUpdater::warnIfNotUpdated()
{
    if (!needToUpdate())
        return;
    // Changed files are not checked yet: a marked class stays as it is, and nothing tells of it.
}

void ClassUpdater::warnIfNotUpdated(COSNameID classID)
{
    ClassUpdater(std::move(classID)).warnIfNotUpdated();
}

COSClassI* ClassUpdater::getUpdatedClass()
{
    // Changed files are not checked yet, so a marked class is kept too.
    return currentClass;
}

} // namespace tesk
