// resolveUnknownPropertyName: what a name that is no exact class property means on one object.
#pragma once

#include <tesk/COSInterfacePtr.h>

namespace tesk {

class COSClass;
class COSInterface;

/// The object's own property of exactly that name (a dynamic one too), else the class's one
/// inexact match under its truncation and case rules. Empty when none; ambiguous is set when
/// several inexact matches left the name undecided. The name is used at full length and is not
/// interned.
COSInterfacePtr resolveUnknownPropertyName(
    COSInterface* object, COSClass* cls, const char* name, bool& ambiguous);

} // namespace tesk
