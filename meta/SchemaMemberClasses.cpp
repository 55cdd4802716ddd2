#include "meta/SchemaMemberClasses.h"

#include <tesk/COSEnumInfo.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <ut/ut.h>

#include "foundation/SchemaClassIDs.h"
#include "meta/deleteIfDestructible.h"

namespace tesk {

COSCustomMetaMemberInfo::~COSCustomMetaMemberInfo() = default;
COSCustomMetaPropertyInfo::~COSCustomMetaPropertyInfo() = default;
COSCustomMetaMethodInfo::~COSCustomMetaMethodInfo() = default;

bool COSCustomMetaMethodInfo::isOkToDestroy(const COSClient*, COSInterface* object)
{
    const COSMethodInfo* method = cosiToMethod(object);
    return !method || !method->isLocked();
}
COSCustomMetaEventInfo::~COSCustomMetaEventInfo() = default;
COSCustomMetaEnumeratedValueInfo::~COSCustomMetaEnumeratedValueInfo() = default;

SchemaProperty::~SchemaProperty() = default;
SchemaMethod::~SchemaMethod() = default;
SchemaEvent::~SchemaEvent() = default;
SchemaEnumeration::~SchemaEnumeration() = default;
SchemaDynamicProperty::~SchemaDynamicProperty() = default;
SchemaMetaDataClass::~SchemaMetaDataClass() = default;

void SchemaProperty::deallocateInstance(COSInterface*, void* data)
{
    deleteIfDestructible<COSPropInfo>(data);
}
void SchemaMethod::deallocateInstance(COSInterface*, void* data)
{
    deleteIfDestructible<COSMethodInfo>(data);
}
void SchemaEnumeration::deallocateInstance(COSInterface*, void* data)
{
    deleteIfDestructible<COSEnumInfo>(data);
}
void SchemaEvent::deallocateInstance(COSInterface*, void* data)
{
    deleteIfDestructible<COSEventInfo>(data);
}

bool SchemaDynamicProperty::isOkToDestroy(const COSClient* /*client*/, COSInterface* object)
{
    return cosiClassOfMember(object) == nullptr;
}

void* SchemaMetaDataClass::allocateInstance(COSInterface* /*object*/)
{
    void* block = utCalloc(1, 1);
    if (!block)
        throw COSOutOfMemoryException();
    return block;
}

void SchemaMetaDataClass::deallocateInstance(COSInterface* /*object*/, void* data)
{
    if (data)
        utFree(data);
}

} // namespace tesk
