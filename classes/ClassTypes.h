// The data types named after a class: registered with the class, removed with it.
#pragma once

#include <tesk/COSNameID.h>

namespace tesk {

class COSDataType;

/// Registers the typed array types of the class under its full name.
void teskAddClassType(const char* className);
/// Removes the types that teskAddClassType registered for the class.
void teskRemoveClassType(COSNameID classID);
/// Whether the type is one of those registered for a class, which a new class
/// of the same name may replace; any other type of that name is built in.
bool isClassDataType(const COSDataType* type);

} // namespace tesk
