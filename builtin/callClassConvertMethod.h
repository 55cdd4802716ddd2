// The conversion of a value into a heterogeneous hierarchy by the static convertObject of its root.
#pragma once

#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

class COSClassI;

/// Calls the static "convertObject" of the target class (a hierarchy's root) with the dominant
/// class's name and the value, as the dominant class, and gives back its output, which the
/// caller owns. Raises NoConversionDefined when there is no such method or it gives no output,
/// and InvalidConversionResult when the output is not of the target class.
vqArray_tag* callClassConvertMethod(
    COSClassI* dominantClass, const vqArray_tag* value, const COSNameID& targetID);

} // namespace tesk
