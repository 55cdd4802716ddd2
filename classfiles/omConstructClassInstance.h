// omConstructClassInstance: constructs an instance of a class around an object that exists.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

/// Runs the class's constructor (loading the class when needed) with the arguments on the
/// object, as loading saved objects of a class constructed on load needs. The object comes back
/// constructed and active; null when the class does not exist or no constructor ran. The
/// construction record current before is current again afterwards, also when an error passes.
COSInterfacePtr omConstructClassInstance(
    COSNameID classID, COSInterfacePtr object, int nargs, const vqArray_tag** args);

} // namespace tesk
