// Questions about classes and packages by name, and the class locks.
#include <dispatcher/Mdispatcher.h>
#include <fl/except.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vqContext.h>

#include <cstdint>

#include "classes/COSClassI.h"
#include "classes/OpaqueMetaData.h"
#include "classes/OpaquePropertyMetaData.h"
#include "classes/omClassFileServices.h"
#include "classes/omObjectArrayI.h"
#include "foundation/COSPackageI.h"
#include "foundation/MethodData.h"
#include "foundation/SchemaClassIDs.h"

tesk::COSNameID omGetClassNameIDFromArray(const vqArray_tag* array)
{
    if (!array || !teskIsTESK(array) || !tesk::isMetaDataArray(array))
        return tesk::COSNameID();
    const tesk::OpaqueMetaData* metaData = tesk::metaDataOf(array);
    return metaData ? metaData->getNameID() : tesk::COSNameID();
}

tesk::COSNameID omGetPropertyNameIDFromArray(const vqArray_tag* array)
{
    if (!array || !teskIsTESK(array) || !tesk::isMetaDataArray(array))
        return tesk::COSNameID();
    const tesk::OpaquePropertyMetaData* metaData = tesk::OpaquePropertyMetaData::from(array);
    return metaData ? metaData->getPropertyNameID() : tesk::COSNameID();
}

tesk::COSInterfacePtr omGetTESKClass(tesk::COSNameID name)
{
    return tesk::COSClassI::igetClassInterface(name, false);
}

bool omIsPackage(tesk::COSNameID name)
{
    return !name.isEmpty() && tesk::COSPackageI::igetPackage(name) != nullptr;
}

void omLockClass(tesk::COSClass* cls)
{
    tesk::omLockClassLocal(cls);
}

void omUnlockClass(tesk::COSClass* cls)
{
    tesk::omUnlockClassLocal(cls);
}

std::uint32_t getDispatcherPathGeneration()
{
    return Mdispatcher::pDMain ? Mdispatcher::pDMain->get_path_generation() : UINT32_MAX;
}
