/*
 * Gives each object its own value from a borrowed column, and destroys only the converted value it
 * holds.
 */
#include "objects/PropValuePair.h"

namespace tesk {

// A null column counts as empty, so getRawValue never indexes it.
MultiPropValuePair::MultiPropValuePair(COSNameID name, const vqArray_tag* const* values, std::int32_t count)
    : PropValuePair(std::move(name))
    , values_(values)
    , count_(values ? count : 0)
{
}

MultiPropValuePair::~MultiPropValuePair()
{
    releaseConverted(convertedValue_, convertedType_);
}

const vqArray_tag* MultiPropValuePair::getRawValue(int index) const
{
    return index >= 0 && index < count_ ? values_[index] : nullptr;
}

} // namespace tesk
