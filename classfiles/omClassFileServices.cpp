// What other subsystems ask of classes defined by class files. Classes are not built from
// their records yet, so no method or function is one of a class file.
#include "classes/omClassFileServices.h"

#include <tesk/COSClass.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"

namespace tesk {

namespace {

MDefinedClassInfo* recordOf(COSClass* cls)
{
    return cls ? dynamic_cast<MDefinedClassInfo*>(cls->getInfo()) : nullptr;
}

} // namespace

MDefinedClassInfo* omGetMDefinedClassInfo(COSClassI* cls)
{
    return recordOf(cls);
}

bool omIsMDefinedClassBeingDefined(MDefinedClassInfo* info)
{
    return info && info->isBeingDefined();
}

const char* omGetScopedMethodFullPath(COSMethodInfo*)
{
    return nullptr;
}

bool omIsClassFunction(MDefinedClassInfo*, const char*)
{
    return false;
}

MDefinedClassInfo* omLockClassLocal(COSClass* cls)
{
    MDefinedClassInfo* const record = recordOf(cls);
    if (record)
        record->lockLocal();
    return record;
}

MDefinedClassInfo* omUnlockClassLocal(COSClass* cls)
{
    MDefinedClassInfo* const record = recordOf(cls);
    if (record)
        record->unlockLocal();
    return record;
}

bool omIsDestructorMethod(COSMethodInfo*)
{
    return false;
}

void ClassUpdater::warnIfNotUpdated(COSNameID) { }

} // namespace tesk
