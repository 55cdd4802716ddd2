// COSCheckScalar: the checks every scalar conversion makes first.
#include "types/COSGetScalar.h"

namespace tesk {

void COSCheckScalar(const vqArray_tag* array)
{
    if (vqGetNumberOfElements(array) != 1)
        throwError<RequireScalarMsgException>();
    if (!array->isNumeric() && array->classID() != vqLogicalClass)
        throwError<RequireNumericMsgException>();
    if (array->isComplex())
        throwError<RequireRealMsgException>();
}

} // namespace tesk
