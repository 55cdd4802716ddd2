#include "foundation/COSGenericPackageI.h"

namespace tesk {

COSGenericPackage* COSGenericPackage::createNewGenericPackage(COSString name, Initializer initializer)
{
    return COSGenericPackageI::createNewGenericPackage(name, initializer);
}

COSGenericPackageI* COSGenericPackageI::createNewGenericPackage(
    COSString /*name*/, Initializer /*initializer*/)
{
    return nullptr;
}

void addPackageAndGlobalClassFactory(COSPackageAndGlobalClassFactory* /*factory*/) { }

void removePackageAndGlobalClassFactory(COSPackageAndGlobalClassFactory* /*factory*/) { }

} // namespace tesk
