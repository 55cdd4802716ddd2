// The data types named after a class: registered with the class, removed with it. The types
// folder defines these, as the class object is made before any type can be.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/teskAddClassType.h>

namespace tesk {

class COSDataType;

/// Removes the types that teskAddClassType registered for the class, wherever they were
/// registered; a type of the name that belongs to no class, or to another, stays.
void teskRemoveClassType(COSNameID classID);
/// Whether the type is of the kind made for classes (a typed array type), which a new class
/// of the same name may stand beside; any other type of that name is built in.
bool isClassDataType(const COSDataType* type);

} // namespace tesk
