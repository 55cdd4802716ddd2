// The members of meta.class: the properties of a class's meta object, the
// class's methods and private constructor, the instance events and its base.
#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>
#include <tesk/MemberAccess.h>

#include "meta/COSPrivateConstructor.h"
#include "meta/SchemaClass.h"

namespace tesk {

void SchemaClass::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    addPrivateConstructor(cls);
    // Listeners may watch the instances of any class; only the system sends.
    static const COSNameID instanceEvent("event.ClassInstanceEvent");
    for (const char* event : { "InstanceCreated", "InstanceDestroyed" })
        cls->addEvent(COSNameID(event), kPrivateAccess, kPublicAccess, instanceEvent, nullptr, nullptr);
    cls->addSuperclass(COSNameID("meta.MetaData"), true, 0, true);
}

} // namespace tesk
