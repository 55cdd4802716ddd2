#include "meta/SchemaClass.h"

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/deleteIfDestructible.h"

namespace tesk {

SchemaClass::~SchemaClass() = default;

void SchemaClass::deallocateInstance(COSInterface* /*object*/, void* data)
{
    deleteIfDestructible<COSClassI>(data);
}

bool SchemaClass::isOkToDestroy(const COSClient* /*client*/, COSInterface* metaObject)
{
    COSClassI* cls = cosiToClass(metaObject);
    // A meta object whose class is gone describes nothing that could object.
    if (!cls || cls->isRemoved())
        return true;
    return cls->getInstanceCount() == 0 && !cls->isLocked();
}

} // namespace tesk
