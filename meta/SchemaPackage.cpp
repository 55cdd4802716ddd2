#include "meta/SchemaPackage.h"

#include "foundation/COSPackageI.h"
#include "meta/SchemaClassIDs.h"

namespace tesk {

SchemaPackageInfo::~SchemaPackageInfo() = default;

SchemaPackage::~SchemaPackage() = default;

void SchemaPackage::deallocateInstance(COSInterface* /*object*/, void* data)
{
    auto* package = static_cast<COSPackageI*>(data);
    if (package && package->isDestructible())
        delete package;
}

bool SchemaPackage::isOkToDestroy(COSClient const* /*client*/, COSInterface* object)
{
    COSPackageI* package = cosiToPackage(object);
    return !package || !package->isLocked();
}

}  // namespace tesk
