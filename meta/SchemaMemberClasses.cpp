#include "meta/SchemaMemberClasses.h"

#include <tesk/COSEventInfo.h>
#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include "meta/SchemaClassIDs.h"

namespace tesk {

COSCustomMetaMemberInfo::~COSCustomMetaMemberInfo() = default;
COSCustomMetaPropertyInfo::~COSCustomMetaPropertyInfo() = default;
COSCustomMetaMethodInfo::~COSCustomMetaMethodInfo() = default;
COSCustomMetaEventInfo::~COSCustomMetaEventInfo() = default;
COSCustomMetaEnumeratedValueInfo::~COSCustomMetaEnumeratedValueInfo() = default;

SchemaProperty::~SchemaProperty() = default;
SchemaMethod::~SchemaMethod() = default;
SchemaEvent::~SchemaEvent() = default;
SchemaEnumeration::~SchemaEnumeration() = default;
SchemaDynamicProperty::~SchemaDynamicProperty() = default;
SchemaMetaDataClass::~SchemaMetaDataClass() = default;

// No meta object of these kinds holds a description yet: members arrive
// with the class's member tables, and their descriptions with them.
void SchemaProperty::deallocateInstance(COSInterface*, void*) {}
void SchemaMethod::deallocateInstance(COSInterface*, void*) {}
void SchemaEnumeration::deallocateInstance(COSInterface*, void*) {}
void SchemaDynamicProperty::deallocateInstance(COSInterface*, void*) {}

void SchemaEvent::deallocateInstance(COSInterface* /*object*/, void* data)
{
    auto* event = static_cast<COSEventInfo*>(data);
    if (event && event->isDestructible())
        delete event;
}

bool SchemaDynamicProperty::isOkToDestroy(COSClient const* /*client*/, COSInterface* object)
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

}  // namespace tesk
