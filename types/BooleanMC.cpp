#include "types/BooleanMC.h"

#include <cstdint>

#include <tesk/COSMsgException.h>
#include <vq/vqArray.h>

#include "types/COSGetScalar.h"

namespace tesk {

COSValue BooleanMC::to(COSValue value) const
{
    return COSValue(vqCreateLogicalScalar(!value.isZero()));
}

COSValue BooleanMC::from(COSValue value) const
{
    const auto* array = pointerValue<const vqArray_tag*>(value);
    if (!array)
        throwError<RequireScalarMsgException>();
    if (array->classID() != vqLogicalClass)
        throwError<RequireLogicalMsgException>();
    COSCheckScalar(array);
    return COSValue::fromBool(COSGetScalar<std::uint8_t, vqLogicalClass>(array) != 0);
}

} // namespace tesk
