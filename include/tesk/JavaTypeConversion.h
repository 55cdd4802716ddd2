// JavaTypeConversion: the conversions the Java library supplies between Java objects and the
// values of property types, and how a type finds the one that serves it.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/Export.h>

namespace tesk {

/// A conversion between Java objects and one data type, registered in the type repository
/// under ("JavaObject__", type name). The Java library owns the conversions it registers.
class TESK_API JavaTypeConversion : public COSTypeConversion {
public:
    /// The name standing for the Java side of every Java conversion.
    static const char* const javaTypeName;

    /// Registers the conversion for the named type, in place of any earlier one.
    static void addConversion(COSNameID typeName, JavaTypeConversion* conversion);
    /// The type's own Java conversion; else, for the scalar or vector type of a handle class,
    /// the one of "handle scalar" or "handle vector"; else, for a type holding environment
    /// arrays, the one of "any". Null when none serves.
    [[nodiscard]] static JavaTypeConversion* getConversion(COSNameID typeName);
};

} // namespace tesk
