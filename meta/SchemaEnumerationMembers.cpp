// The members of meta.EnumeratedValue: the name and descriptions of an enumeration member's
// meta object, its private constructor and its base.
#include <tesk/COSClass.h>
#include <tesk/COSEnumInfo.h>
#include <tesk/COSNameID.h>

#include "foundation/COSGenericEnumI.h"
#include "meta/AttributeRowKinds.h"
#include "meta/COSPrivateConstructor.h"
#include "meta/SchemaMemberClasses.h"

namespace tesk {

void SchemaEnumeration::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    // No value and no defining class: a member is known by its name.
    PropertyRows rows(cls);
    addNameAndDescriptions<COSEnumInfo, COSGenericEnumI>(rows);
    addPrivateConstructor(cls);
    cls->addSuperclass(COSNameID("meta.MetaData"), true, 0, true);
}

} // namespace tesk
