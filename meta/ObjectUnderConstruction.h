// objectUnderConstruction: the object a constructor method of the system's own classes makes.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSValue.h>

namespace tesk {

/// Element 0 of the object array in output 0, where the construction road hands the object
/// over. Raises InvalidHandleMsgException when there is none.
COSInterfacePtr objectUnderConstruction(const COSValue* outputs);

} // namespace tesk
