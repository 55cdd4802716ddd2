#include "meta/SchemaListClasses.h"

#include <tesk/COSDataType.h>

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

void SchemaType::deallocateInstance(COSInterface* /*object*/, void* data)
{
    delete static_cast<COSDataType*>(data);
}

} // namespace tesk
