// COSGenericPackageI: the implementation side of COSGenericPackage.
#pragma once

#include <tesk/COSGenericPackage.h>

namespace tesk {

class COSGenericPackageI : public COSGenericPackage {
public:
    /// Always null, whatever it is given.
    static COSGenericPackageI* createNewGenericPackage(COSString name, Initializer initializer);
};

} // namespace tesk
