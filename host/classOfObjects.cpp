#include "host/classOfObjects.h"

#include <cstddef>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSNameID.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

namespace tesk {

namespace keys = component_DOVRIK::catalog_class;

COSClass* classOfObjects(const vqArray_tag* objects)
{
    const char* const name = objects ? vqGetClassName(objects) : "";
    if (COSClass* cls = COSClass::getClass(COSNameID(name)))
        return cls;
    // An array whose elements no longer agree (one was deleted) names no class of its own
    // without an object system: its live elements still tell it.
    const std::size_t n = vqGetNumberOfElements(objects);
    for (std::size_t i = 0; i < n; ++i) {
        const COSInterfacePtr object = omGetArrayElement(objects, static_cast<unsigned long>(i));
        if (object && !object->isDestroyed())
            if (COSClass* cls = object->getClass())
                return cls;
    }
    if (n > 0)
        vqErrMsgId(keys::key_InvalidHandle());
    vqErrMsgId(keys::key_InvalidClass(name));
}

} // namespace tesk
