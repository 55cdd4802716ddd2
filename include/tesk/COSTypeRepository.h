// COSTypeRepository: the registry of global data types and of type conversions.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSIterator.h>
#include <tesk/COSNameID.h>
#include <tesk/Export.h>

namespace tesk {

class COSDataType;
class COSTypeConversion;

/// The public face of the context's repository. A registered type is a
/// meta.type object carrying the type as its data, held as a child of the
/// repository's type list; lookups compare name identities only.
class TESK_API COSTypeRepository {
public:
    COSTypeRepository() = delete;

    /// Registers the type under its own name; the type then belongs to its
    /// meta object. Raises TypeRedefinedMsgException when the name is taken.
    static void addGlobalType(COSDataType* type);
    /// The type's meta object; a dotted name that is not registered here is
    /// asked of the package its prefix names. Null when there is none.
    static COSInterfacePtr getType(COSNameID name);
    /// Drops the registration and detaches the meta object from the list,
    /// which deletes the type once nothing else holds the meta object. An
    /// unknown name changes nothing.
    static void removeGlobalType(COSNameID name);
    /// The meta objects of the registered types, in registration order.
    static COSIterator getGlobalTypes();

    /// Sets the conversion of the pair (first, second), replacing an earlier
    /// one without deleting it.
    static void addConversion(COSNameID first, COSNameID second, COSTypeConversion* conversion);
    /// The conversion registered for exactly this pair, or null.
    static COSTypeConversion* getConversion(COSNameID first, COSNameID second);
    /// Drops the pair's entry; the conversion is not deleted.
    static void removeConversion(COSNameID first, COSNameID second);
};

} // namespace tesk
