// What other subsystems ask of classes defined by class files: type tests on their descriptions.
#include "classes/omClassFileServices.h"

#include <typeinfo>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodList.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MDestructorMI.h"
#include "classfiles/MFunctionInfo.h"
#include "classfiles/MMethodInfo.h"
#include "foundation/COSDictionaryI.h"
#include "foundation/SchemaClassIDs.h"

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

const char* omGetScopedMethodFullPath(COSMethodInfo* method)
{
    auto* const scoped = dynamic_cast<MScopedMethodInfo*>(method);
    return scoped ? scoped->getFullPath() : nullptr;
}

bool omIsClassFunction(MDefinedClassInfo* info, const char* name)
{
    COSClass* const cls = info && name ? info->getClassObject() : nullptr;
    // A name never interned is the name of no method.
    const COSNameID methodName = cls ? COSDictionaryI::queryNameID(name) : COSNameID();
    COSMethodList* const methods = methodName.isEmpty() ? nullptr : cls->getMethod(methodName);
    for (COSIterator it = methods ? methods->getMethods() : COSIterator(); it.hasMoreElements();) {
        if (dynamic_cast<MFunctionInfo*>(cosiToMethod(it.nextElement())))
            return true;
    }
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
