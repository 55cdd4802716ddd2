#include "types/StringMC.h"

#include <tesk/COSMsgException.h>
#include <ut/ut.h>
#include <vq/vqArray.h>

namespace tesk {

COSValue StringMC::to(COSValue value) const
{
    const char* text = pointerValue<const char*>(value);
    return COSValue(vqCreateString(text ? text : ""));
}

COSValue StringMC::from(COSValue value) const
{
    const auto* array = pointerValue<const vqArray_tag*>(value);
    if (!array)
        return COSValue();
    if (array->classID() != vqCharClass)
        throwError<RequireStringMsgException>();
    char* text = vqCreateCStrFromArray(array, &utMalloc);
    // A char array always has a text, so no text means no memory.
    if (!text)
        throw COSOutOfMemoryException();
    return COSValue(text);
}

} // namespace tesk
