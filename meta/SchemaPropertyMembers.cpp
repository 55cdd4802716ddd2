// The members of meta.property: the attribute properties of a property's
// meta object, its private constructor, the property events and its base.
#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>
#include <tesk/MemberAccess.h>

#include "meta/COSPrivateConstructor.h"
#include "meta/SchemaMemberClasses.h"

namespace tesk {

void SchemaProperty::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    addPrivateConstructor(cls);
    // Listeners may watch any property; only the system sends.
    static const COSNameID propertyEvent("event.PropertyEvent");
    for (const char* event : { "PreGet", "PreSet", "PostGet", "PostSet" })
        cls->addEvent(COSNameID(event), kPrivateAccess, kPublicAccess, propertyEvent, nullptr, nullptr);
    cls->addSuperclass(COSNameID("meta.MetaData"), true, 0, true);
}

} // namespace tesk
