#include "meta/SchemaListClasses.h"

#include <tesk/COSDataType.h>

#include "meta/SchemaClassIDs.h"

namespace tesk {

SchemaListClass::~SchemaListClass() = default;

SchemaType::~SchemaType() = default;

void SchemaType::deallocateInstance(COSInterface* object, void* /*data*/)
{
    delete cosiToType(object);
}

}  // namespace tesk
