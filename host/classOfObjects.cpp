#include "host/classOfObjects.h"

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>
#include <vq/vq.h>

namespace tesk {

COSClass* classOfObjects(const vqArray_tag* objects)
{
    const char* const name = objects ? vqGetClassName(objects) : "";
    COSClass* const cls = COSClass::getClass(COSNameID(name));
    if (!cls)
        vqErrMsgId(component_DOVRIK::catalog_class::key_InvalidClass(name));
    return cls;
}

} // namespace tesk
