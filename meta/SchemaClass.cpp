#include "meta/SchemaClass.h"

#include "classes/COSClassI.h"
#include "meta/deleteIfDestructible.h"

namespace tesk {

SchemaClass::~SchemaClass() = default;

void SchemaClass::deallocateInstance(COSInterface* /*object*/, void* data)
{
    deleteIfDestructible<COSClassI>(data);
}

} // namespace tesk
