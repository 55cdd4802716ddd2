// The members of meta.DynamicProperty: its base, the private properties that show the
// description's name, type and value, and its constructor; and the description each new
// object starts with.
#include <cstdint>

#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPropInfo.h>
#include <tesk/MemberAccess.h>

#include "foundation/COSGenericDynamicPropI.h"
#include "meta/DynamicPropTextPI.h"
#include "meta/DynamicPropValuePI.h"
#include "meta/DynamicPropertyConstructorMI.h"
#include "meta/PropertyRows.h"
#include "meta/SchemaMemberClasses.h"
#include "meta/deleteIfDestructible.h"

namespace tesk {

namespace {

// Out of sight and unobserved, but saved: they carry what restores the property.
constexpr std::uint32_t kPrivateWord = 0;

} // namespace

void SchemaDynamicProperty::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    cls->addSuperclass(COSNameID("meta.property"), true, 0, true);
    // The type comes before the value, which is read through it.
    PropertyRows rows(cls);
    rows.add<DynamicPropNamePI>(
        "DynamicName_", "string", kPrivateAccess, kPrivateAccess, kPrivateWord, nullptr);
    rows.add<DynamicPropTypePI>(
        "DynamicType_", "string", kPrivateAccess, kPrivateAccess, kPrivateWord, nullptr);
    rows.add<DynamicPropValuePI>(
        "DynamicValue_", "any", kPrivateAccess, kPrivateAccess, kPrivateWord, nullptr);
    cls->addMethod(new DynamicPropertyConstructorMI());
}

void* SchemaDynamicProperty::allocateInstance(COSInterface* object)
{
    return createEmptyDynamicProperty(object);
}

void SchemaDynamicProperty::deallocateInstance(COSInterface*, void* data)
{
    deleteIfDestructible<COSPropInfo>(data);
}

} // namespace tesk
