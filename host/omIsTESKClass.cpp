// Class questions of the host interface that the calling road asks.
#include <dispatcher/Mdispatcher.h>
#include <rulo/ruClassFile.h>
#include <tesk/omObjectArray.h>

#include <cstring>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "foundation/COSDictionaryI.h"
#include "foundation/ClassSearchStack.h"

void omInitClass(tesk::COSClassI* cls, bool throwOnError)
{
    if (cls)
        cls->checkClass(throwOnError);
}

bool omIsTESKClass(const char* name, bool load)
{
    if (!name)
        return false;
    tesk::COSNameID id = tesk::COSDictionaryI::queryNameID(name);
    // A plain name never interned names no class yet; a dotted one may name a class of a
    // package not looked at yet.
    if (id.isEmpty() && std::strchr(name, '.'))
        id = tesk::COSNameID(name);
    if (!id.isEmpty()) {
        tesk::ClassUpdater updater(id);
        tesk::COSClassI* cls = tesk::COSClassI::igetClass(id, false);
        if (updater.needToUpdate() && updater.attemptToDestroy())
            // The class went with its old file: the new one is read.
            load = true;
        else if (cls)
            // A class whose class file is still being read is not there yet.
            return !tesk::omIsMDefinedClassBeingDefined(tesk::omGetMDefinedClassInfo(cls));
    }
    // A class file whose loading asks for its own class finds none.
    if (tesk::ClassSearchStack::contains(name))
        return false;
    Mdispatcher* dispatcher = Mdispatcher::pDMain;
    if (!dispatcher || !ruDoesClassFileExist(dispatcher->get_path(), name, dispatcher->get_extensions()))
        return false;
    if (load)
        tesk::COSClassI::searchForMClass(name);
    // A file that defined no class still counts: what uses the class reports it.
    return true;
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
