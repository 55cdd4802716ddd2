#include "classes/ClassTypes.h"

namespace tesk {

// The typed and dimensioned array types do not exist yet, so a class has no
// types of its own to register, and no registered type is a class's.

void teskAddClassType(const char*) { }

void teskRemoveClassType(COSNameID) { }

bool isClassDataType(const COSDataType*)
{
    return false;
}

} // namespace tesk
