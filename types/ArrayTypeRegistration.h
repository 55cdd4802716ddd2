// addNewType and removeType: registering and removing types so that array types replaced or
// removed on the way are marked no longer current.
#pragma once

#include <tesk/COSDataTypePtr.h>

namespace tesk {

class COSDataType;
class COSPackage;

/// Registers the type in the package, or globally without one, under the name (the type's
/// own when null). An array type registered under that name before is marked no longer
/// current. Raises TypeRedefinedMsgException when the name is taken; the type then stays the
/// caller's.
void addNewType(COSDataType* type, COSPackage* package, const char* name);
/// Removes the type from its package (named by its ID's part before the last dot) or from the
/// repository, marking it no longer current when it is an array type.
void removeType(COSDataTypePtr type);

} // namespace tesk
