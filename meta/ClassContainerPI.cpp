#include "meta/ClassContainerPI.h"

#include <tesk/COSPackage.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSPackageI.h"

namespace tesk {

COSValue ClassContainerPI::getValue(COSInterface* metaObject)
{
    const auto* cls = static_cast<const COSClassI*>(dataOf(metaObject));
    const COSPackage* package = cls ? cls->getPackage() : nullptr;
    if (!package)
        return COSValue();
    COSInterface* packageMeta = COSPackageI::igetPackageInterface(package->getPackageID(), true);
    return packageMeta ? COSValue(omCreateScalarArray(packageMeta)) : COSValue();
}

} // namespace tesk
