#include "meta/SchemaListClasses.h"

#include <tesk/COSDataType.h>

namespace tesk {

SchemaListClass::~SchemaListClass() = default;

SchemaType::~SchemaType() = default;

void SchemaType::deallocateInstance(COSInterface* /*object*/, void* data)
{
    delete static_cast<COSDataType*>(data);
}

} // namespace tesk
