// COSJITInterface: what the execution accelerator asks of the class system.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>
#include <tesk/Export.h>

namespace tesk {

/// The execution accelerator's queries of the class system, and the object
/// through which the accelerator hears that class definitions changed.
class TESK_API COSJITInterface {
public:
    virtual ~COSJITInterface() = default;
    COSJITInterface(const COSJITInterface&) = delete;
    COSJITInterface& operator=(const COSJITInterface&) = delete;

    /// Class definitions changed: what the accelerator compiled against them
    /// may be stale.
    virtual void classDefinitionsChanged() { }

    /// The object the class system tells of changes from now on, replacing
    /// the one registered before; the caller keeps it alive while registered.
    static void registerCOSJITInterface(COSJITInterface* object);
    /// No object is told of changes any more.
    static void deregisterCOSJITInterface();

    /// The address of the static value of the named property of a loaded
    /// class; null when the class or the property is not found or the
    /// property is not a generic property.
    static COSValue* getStaticPropertyPointer(COSNameID className, COSNameID propertyName);

protected:
    COSJITInterface() = default;
};

} // namespace tesk
