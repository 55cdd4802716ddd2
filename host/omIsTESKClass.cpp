// Class questions of the host interface that the calling road asks.
#include <dispatcher/Mdispatcher.h>
#include <tesk/omObjectArray.h>

#include <cstring>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "foundation/COSDictionaryI.h"

void omInitClass(tesk::COSClassI* cls, bool throwOnError)
{
    if (cls)
        cls->checkClass(throwOnError);
}

bool omIsTESKClass(const char* name, bool /*load*/)
{
    if (!name)
        return false;
    tesk::COSNameID id = tesk::COSDictionaryI::queryNameID(name);
    // A name never interned names no class, but for a dotted one: its package may not have
    // been looked at yet.
    if (id.isEmpty()) {
        if (!std::strchr(name, '.'))
            return false;
        id = tesk::COSNameID(name);
    }
    tesk::COSClassI* cls = tesk::COSClassI::igetClass(id, false);
    if (!cls)
        // No class file is searched yet, so a name without a class object is none.
        return false;
    // A class whose class file is still being read is not there yet.
    return !tesk::omIsMDefinedClassBeingDefined(tesk::omGetMDefinedClassInfo(cls));
}

bool omIsClassFunction(int typeIndex, const char* name)
{
    Mobject_system* os = mdGetObjectSystem();
    const char* className = os ? os->getTypeName(typeIndex) : nullptr;
    tesk::COSClassI* cls
        = className ? tesk::COSClassI::igetClass(tesk::COSNameID(className), false) : nullptr;
    if (!cls || !cls->areClassFunctionsAllowed())
        return false;
    tesk::MDefinedClassInfo* definition = tesk::omGetMDefinedClassInfo(cls);
    return definition && tesk::omIsClassFunction(definition, name);
}
