// COSJITInterface: what the execution accelerator asks of the class system.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>
#include <tesk/Export.h>

namespace tesk {

/// The execution accelerator's queries of the class system.
class TESK_API COSJITInterface {
public:
    COSJITInterface() = delete;
    /// The address of the static value of the named property of a loaded
    /// class; null when the class or the property is not found or the
    /// property is not a generic property.
    static COSValue* getStaticPropertyPointer(COSNameID className, COSNameID propertyName);
};

} // namespace tesk
