#include "meta/ClassSuperClassesPI.h"

#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"
#include "meta/COSPropReadOnlyTempArray.h"
#include "meta/ClassSuperclassListPI.h"
#include "meta/PropertyRows.h"

namespace tesk {

COSValue ClassSuperClassesPI::getValue(COSInterface* metaObject)
{
    static const COSNameID any("any");
    ClassSuperclassListPI list(getClassID(), COSNameID("SuperclassList"),
        COSDataTypePtr(COSTypeRepository::getType(any)), kPublicAccess, kPrivateAccess, rowWords::kTransient,
        nullptr);
    auto* superclasses = pointerValue<vqArray_tag*>(list.getValue(metaObject));
    const ScopeExit dropSuperclasses([superclasses] { vqDestroyArray(superclasses); });
    return COSValue(cellOfScalars(superclasses));
}

} // namespace tesk
