/*
 * Goes from a package's meta object to its parent package, looks up the parent's meta object by
 * package ID and wraps it in a new array, which has to come back through releaseValue to be
 * destroyed.
 */
#include "meta/PackageContainerPI.h"

#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/COSPackageI.h"

namespace tesk {

COSValue PackageContainerPI::getValue(COSInterface* metaObject)
{
    const auto* package = static_cast<const COSPackageI*>(requireData(metaObject));
    const COSPackageI* parent = package->getParentPackage();
    if (!parent)
        return COSValue();
    COSInterface* parentMeta = COSPackageI::igetPackageInterface(parent->getPackageID(), true);
    return parentMeta ? COSValue(omCreateScalarArray(parentMeta)) : COSValue();
}

void PackageContainerPI::releaseValue(COSInterface*, COSValue value)
{
    vqDestroyArray(pointerValue<vqArray_tag*>(value));
}

} // namespace tesk
