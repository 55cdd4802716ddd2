/*
 * Turns a character code into a one-element char array and back; code 0 leaves as a 0-by-0 array,
 * which from refuses as no scalar.
 */
#include "types/CharMC.h"

#include <cstdint>

#include <tesk/COSMsgException.h>
#include <vq/vqArray.h>

#include "types/ScalarConversion.h"

namespace tesk {

COSValue CharMC::to(COSValue value) const
{
    // Only the low 16 bits count: a word of 0x10000 also becomes code 0.
    const auto code = static_cast<vqChar>(value.word());
    if (code == 0)
        return COSValue(vqCreateNumericMatrix_730(0, 0, vqCharClass, vqReal));
    return newScalarArray(vqCharClass, code);
}

COSValue CharMC::from(COSValue value) const
{
    const auto* array = pointerValue<const vqArray_tag*>(value);
    if (vqGetNumberOfElements(array) != 1)
        throwError<RequireScalarMsgException>();
    if (array->classID() != vqCharClass)
        throwError<RequireCharMsgException>();
    return COSValue::fromWord(*static_cast<const vqChar*>(vqGetData(array)));
}

} // namespace tesk
