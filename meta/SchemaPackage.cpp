#include "meta/SchemaPackage.h"

#include <optional>
#include <string>

#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/readSavedName.h"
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

void SchemaPackage::customLoad(COSInterfacePtr& result, COSValue saved, COSDataTypePtr savedType)
{
    const std::optional<std::string> name = readSavedName(saved, savedType);
    if (!name)
        return;
    if (COSInterface* found = COSPackageI::igetPackageInterface(COSNameID(name->c_str()), true))
        result = found;
}

} // namespace tesk
