#include "meta/ClassSuperclassListPI.h"

#include <cstddef>
#include <vector>

#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

COSValue ClassSuperclassListPI::getValue(COSInterface* metaObject)
{
    auto* cls = static_cast<COSClassI*>(requireData(metaObject));
    const std::vector<COSInterfacePtr> superclasses = relatedClasses(cls, &COSClassI::getSuperclasses);
    vqArray_tag* list = omCreateTESKMatrix(superclasses.size(), 1, getSchemaClassClassID());
    OnFailure dropList([list] { vqDestroyArray(list); });
    for (std::size_t i = 0; i < superclasses.size(); ++i)
        if (superclasses[i])
            omSetArrayElement(list, i, superclasses[i]);
    omSetClassOfHeterogeneousArray(list);
    dropList.dismiss();
    return COSValue(list);
}

} // namespace tesk
