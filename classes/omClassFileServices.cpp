// No class file is read yet: every class answers as one defined otherwise.
#include "classes/omClassFileServices.h"

namespace tesk {

MDefinedClassInfo* omGetMDefinedClassInfo(COSClassI*)
{
    return nullptr;
}

bool omIsMDefinedClassBeingDefined(MDefinedClassInfo*)
{
    return false;
}

const char* omGetScopedMethodFullPath(COSMethodInfo*)
{
    return nullptr;
}

bool omIsClassFunction(MDefinedClassInfo*, const char*)
{
    return false;
}

MDefinedClassInfo* omLockClassLocal(COSClass*)
{
    return nullptr;
}

MDefinedClassInfo* omUnlockClassLocal(COSClass*)
{
    return nullptr;
}

bool omIsDestructorMethod(COSMethodInfo*)
{
    return false;
}

void ClassUpdater::warnIfNotUpdated(COSNameID) { }

} // namespace tesk
