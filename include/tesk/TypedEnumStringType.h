// TypedEnumStringType: data types whose integer values the language sees as names.
#pragma once

#include <tesk/COSDataType.h>
#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/Export.h>

namespace tesk {

/// A type of values of an integer element type, each with a name from a fixed
/// list. Setting from the language takes a name, reading gives it back, and
/// saving stores the name. Elements are only added, never removed.
class TESK_API TypedEnumStringType : public COSDataType, public EnumerationType {
public:
    /// Appends an element; a name added again looks up to the value added last.
    virtual void addElement(COSValue value, const char* name) = 0;

    /// Creates and registers a type with no elements, and its conversions
    /// ("any", name) and ("string", name). A dotted name puts the type, under
    /// the part after the last dot, into the package the part before it names,
    /// which must exist. The type belongs to its registration.
    static TypedEnumStringType* createInstance(
        COSDataTypePtr elementType, const char* name, const char* description);
    /// Unregisters the type of that (full) name and deletes its two
    /// conversions. A name that holds no such type changes nothing.
    static void destroyInstance(COSNameID name);
};

} // namespace tesk
