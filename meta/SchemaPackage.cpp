#include "meta/SchemaPackage.h"

#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/deleteIfDestructible.h"

namespace tesk {

SchemaPackageInfo::~SchemaPackageInfo() = default;

SchemaPackage::~SchemaPackage() = default;

void SchemaPackage::deallocateInstance(COSInterface* /*object*/, void* data)
{
    deleteIfDestructible<COSPackageI>(data);
}

bool SchemaPackage::isOkToDestroy(const COSClient* /*client*/, COSInterface* object)
{
    COSPackageI* package = cosiToPackage(object);
    return !package || !package->isLocked();
}

} // namespace tesk
