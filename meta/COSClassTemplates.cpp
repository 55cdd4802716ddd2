/*
 * Resolves a built-in property's type name before the property's description is allocated, so an
 * unknown name raises with nothing to release.
 */
#include "meta/COSClassTemplates.h"

#include <string>

#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>

#include "foundation/OutOfMemory.h"

namespace tesk {

COSDataTypePtr findKitPropertyType(const COSClass& cls, const COSNameID& typeName)
{
    COSDataTypePtr type(COSTypeRepository::getType(typeName));
    if (!type) {
        if (COSPackage* package = cls.getPackage()) {
            // The package keeps its types under package-qualified names.
            const char* packageName = package->getPackageID().getText();
            const char* shortName = typeName.getText();
            // With package "pkg" and type "T" this looks up "pkg.T"; a null text counts as empty,
            // because a std::string must not be built from null.
            const std::string qualified = translateOutOfMemory([&] {
                return std::string(packageName ? packageName : "") + "." + (shortName ? shortName : "");
            });
            type = package->getRelativeType(COSNameID(qualified.c_str()));
        }
    }
    // The error carries the name as the caller gave it, not the qualified one.
    if (!type)
        throwError<InvalidTypeMsgException>(typeName.getText());
    return type;
}

} // namespace tesk
