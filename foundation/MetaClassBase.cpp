#include <tesk/MetaClassBase.h>

#include <cstdint>
#include <string>

#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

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
    static const COSNameID any("any");
    const COSTypeConversion* conversion = COSTypeRepository::getConversion(any, type.getID());
    if (!conversion)
        return;
    auto* saved = pointerValue<vqArray_tag*>(conversion->to(value));
    if (!saved)
        return;
    vqSetArrayScope(saved, 0);
    const ScopeExit dropSaved([saved] { vqDestroyArray(saved); });
    // The array library reads fields of structures only.
    if (saved->classID() != vqStructClass || vqIsEmpty(saved))
        return;
    const int field = vqGetFieldNumber(saved, "Name");
    const vqArray_tag* name = field < 0 ? nullptr : vqGetFieldByNumber(saved, 0, field);
    if (!name || name->classID() != vqCharClass)
        return;
    const std::string text = vqArrayToStdString(name);
    if (COSInterfacePtr found = COSClassI::igetClassInterface(COSNameID(text.c_str()), true))
        result = found;
}

} // namespace tesk
