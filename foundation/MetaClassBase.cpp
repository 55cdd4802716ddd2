#include <tesk/MetaClassBase.h>

#include <cstdint>
#include <optional>
#include <string>

#include "classes/COSClassI.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/readSavedName.h"

namespace tesk {

MetaClassBase::~MetaClassBase() = default;

bool MetaClassBase::isOkToDestroy(const COSClient* /*client*/, COSInterface* metaObject)
{
    COSClassI* cls = cosiToClass(metaObject);
    // A meta object whose class data is gone describes nothing that could object.
    if (!cls)
        return true;
    auto* generic = dynamic_cast<COSGenericClassI*>(cls->getInfo());
    if (cls->isRemoved()) {
        if (generic)
            generic->destroyPropertyAndEnumData();
        return true;
    }
    if (cls->getSubclassCount() != 0)
        return false;
    const std::uint64_t count = cls->getInstanceCount();
    // Instances the class holds itself (in defaults, static values and
    // enumeration members) go with it; any other one keeps it.
    if (count != 0 && cls->numInstancesUsedByThisClass() < count)
        return false;
    if (cls->isLocked())
        return false;
    if (!generic)
        return true;
    generic->destroyPropertyAndEnumData();
    // Releasing the member data may have ended some of the instances.
    const std::uint64_t remaining = cls->getInstanceCount();
    if (remaining == 0 || cls->numInstancesUsedByThisClass() >= remaining)
        return true;
    generic->setPropertiesUninitialized();
    return false;
}

void MetaClassBase::customLoad(COSInterfacePtr& result, COSValue value, COSDataTypePtr type)
{
    const std::optional<std::string> name = readSavedName(value, type);
    if (!name)
        return;
    if (COSInterfacePtr found = COSClassI::igetClassInterface(COSNameID(name->c_str()), true))
        result = found;
}

} // namespace tesk
