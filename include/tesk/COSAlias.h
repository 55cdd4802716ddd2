// COSAlias: declarations of old names for packages, classes and members.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/Export.h>

namespace tesk {

/// Aliases are accepted for the environment's other libraries and recorded nowhere: the class
/// system resolves every name as it is given.
class TESK_API COSAlias {
public:
    static void package(COSNameID alias, COSNameID package);
    static void cls(COSNameID alias, COSNameID cls);
    static void prop(COSNameID cls, COSNameID alias, COSNameID prop);
    static void method(COSNameID cls, COSNameID alias, COSNameID method);
    static void event(COSNameID cls, COSNameID alias, COSNameID event);
};

} // namespace tesk
