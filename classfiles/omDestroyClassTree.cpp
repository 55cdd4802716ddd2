#include "classfiles/omDestroyClassTree.h"

#include <vector>

#include <tesk/COSClient.h>
#include <tesk/COSNameID.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "foundation/COSJITCallbackHandler.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

bool omDestroyClassTree(COSClassI* cls)
{
    if (!cls)
        return false;
    COSInterfacePtr metaObject = COSClassI::igetClassInterface(cls->getClassID(), false);
    if (!metaObject)
        return false;
    if (cls->isLocked())
        return false;
    const std::uint64_t instances = cls->getInstanceCount();
    if (instances != 0 && cls->numInstancesUsedByThisClass() < instances)
        return false;

    // By name: destroying one subclass may take others with it.
    std::vector<COSNameID> subclassNames;
    translateOutOfMemory([&] {
        for (const COSClassI* subclass : cls->getSubclasses())
            subclassNames.push_back(subclass->getClassID());
    });
    bool subclassKept = false;
    for (const COSNameID& name : subclassNames) {
        if (COSClassI* subclass = COSClassI::igetClass(name, false))
            if (!omDestroyClassTree(subclass))
                subclassKept = true;
    }
    if (subclassKept)
        return false;

    // The class object goes while its meta object is destroyed: the client is a copy.
    const COSClient client = *cls->getClient();
    metaObject->destroy(&client);
    const bool destroyed = metaObject->isDestroyed();
    if (destroyed)
        COSJITCallbackHandler::notifyClassesChanged();
    return destroyed;
}

void removeClassOrResetDefinition(const COSInterfacePtr& metaObject)
{
    COSClassI* cls = cosiToClass(metaObject);
    if (!cls || omDestroyClassTree(cls))
        return;
    MDefinedClassInfo* info = omGetMDefinedClassInfo(cls);
    if (info && !info->getLookupEnv().isLMLocked())
        info->getLookupEnv().resetClassDefFcn();
}

} // namespace tesk
