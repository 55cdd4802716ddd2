#include "meta/ClassRelationPI.h"

#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

void ClassRelationPI::releaseValue(COSInterface*, COSValue value)
{
    vqDestroyArray(pointerValue<vqArray_tag*>(value));
}

std::vector<COSInterfacePtr> ClassRelationPI::relatedClasses(
    COSClassI* cls, Enumeration<COSNameID> (COSClassI::*relation)())
{
    std::vector<COSInterfacePtr> related;
    for (Enumeration<COSNameID> ids = (cls->*relation)(); ids.hasMoreElements();) {
        COSInterfacePtr found = COSClassI::igetClassInterface(ids.nextElement(), false);
        translateOutOfMemory([&] { related.push_back(std::move(found)); });
    }
    return related;
}

} // namespace tesk
