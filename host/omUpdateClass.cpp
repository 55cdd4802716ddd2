// Bringing the class of a class array or of a static method array up to date with its file.
#include <tesk/omObjectArray.h>

#include "classes/OpaqueMethodMetaData.h"
#include "classes/omClassFileServices.h"
#include "classes/omObjectArrayI.h"

bool omUpdateClass(const vqArray_tag* classArray)
{
    tesk::ClassUpdater updater(omGetClassNameIDFromArray(classArray));
    // A class that is gone counts as replaced: what the array named must be looked up again.
    if (!updater.getUpdatedClass())
        return true;
    return updater.isUpdated();
}

bool omUpdateClassFromStaticMethodArray(const vqArray_tag* methodArray)
{
    const OpaqueMethodMetaData* metaData = tesk::methodMetaDataOf(methodArray);
    if (!metaData || metaData->getClassID().isEmpty() || metaData->getMethodName().isEmpty())
        return false;
    tesk::ClassUpdater updater(metaData->getClassID());
    if (!updater.getUpdatedClass())
        return false;
    return updater.isUpdated();
}
