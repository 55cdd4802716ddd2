// COSDataTypePtrHelper: from a type's meta object to the type.
#include <tesk/COSDataTypePtr.h>

#include <tesk/COSDataType.h>
#include <tesk/COSInterface.h>
#include <tesk/COSNameID.h>

namespace tesk {

COSDataType* COSDataTypePtrHelper::getObject(const COSInterfacePtr& p) const
{
    COSInterface* object = p;
    // A destroyed meta object may already have freed its type.
    if (!object || object->isBeingDestroyed())
        return nullptr;
    // A type's meta object keeps one data word and answers it whatever class
    // name is asked, so no class name is needed; this also serves objects
    // that have no class.
    COSNameID const classID;
    return static_cast<COSDataType*>(object->getData(classID));
}

}  // namespace tesk
