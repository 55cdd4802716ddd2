#include "meta/SchemaListClasses.h"

#include <tesk/COSDataType.h>

#include "foundation/SchemaClassIDs.h"

namespace tesk {

SchemaListClass::~SchemaListClass() = default;
SchemaClassList::~SchemaClassList() = default;
SchemaPackageList::~SchemaPackageList() = default;
SchemaFunctionList::~SchemaFunctionList() = default;
SchemaTypeList::~SchemaTypeList() = default;
SchemaPropertyList::~SchemaPropertyList() = default;
SchemaMethodList::~SchemaMethodList() = default;
SchemaEventList::~SchemaEventList() = default;
SchemaEnumerationList::~SchemaEnumerationList() = default;

SchemaType::~SchemaType() = default;

void SchemaType::deallocateInstance(COSInterface* object, void* /*data*/)
{
    // The object still has its class and data word while it is deallocated.
    delete cosiToType(object);
}

} // namespace tesk
