// What other subsystems ask of classes defined by class files: type tests on their descriptions.
#include "classes/omClassFileServices.h"

#include <typeinfo>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MDestructorMI.h"
#include "classfiles/MMethodInfo.h"

namespace tesk {

namespace {

MDefinedClassInfo* recordOf(COSClass* cls)
{
    COSClassInfo* const info = cls ? cls->getInfo() : nullptr;
    // Every method call asks: a definition of exactly the generic kind, as most classes have,
    // is told apart by its type alone, without a cast that fails.
    if (!info || typeid(*info) == typeid(COSGenericClassI))
        return nullptr;
    return dynamic_cast<MDefinedClassInfo*>(info);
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

bool omIsDestructorMethod(COSMethodInfo* method)
{
    // The built-in handle class's own "delete" answers here too once it has a description.
    return dynamic_cast<MDestructorMI*>(method) != nullptr;
}

bool omIsMethodExternal(COSMethodInfo* method)
{
    const auto* const classFileMethod = dynamic_cast<MMethodInfo*>(method);
    return classFileMethod && classFileMethod->isExternal();
}

bool isDirHandleInvalid(const ruDir& dir)
{
    return !ruIsDirHandleValid(dir);
}

} // namespace tesk
