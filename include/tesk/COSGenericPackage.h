// COSGenericPackage: the factory of package definitions made by calls.
#pragma once

#include <tesk/COSPackage.h>
#include <tesk/COSString.h>
#include <tesk/Export.h>

namespace tesk {

/// A package definition a supplier would build by calls. No such definition
/// is ever made: packages come from their own definitions.
class TESK_API COSGenericPackage : public COSPackageInfo {
public:
    using Initializer = void (*)(COSGenericPackage* definition, COSPackage* package);

    /// Always null, whatever it is given.
    static COSGenericPackage* createNewGenericPackage(COSString name, Initializer initializer);
};

} // namespace tesk
