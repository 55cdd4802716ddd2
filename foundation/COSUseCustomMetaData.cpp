#include <tesk/COSCustomMetaClass.h>

#include "foundation/SchemaClassIDs.h"

namespace tesk {

COSNameID COSUseCustomMetaData::getMetaClassClassID() const
{
    return getSchemaClassClassID();
}

COSUseCustomMetaData::~COSUseCustomMetaData() = default;

} // namespace tesk
