/*
 * A name paired with a single raw value: the default-or-factory test is made once, at
 * construction, and the index passed to the getters makes no difference.
 */
#include "objects/PropValuePair.h"

namespace tesk {

SimplePropValuePair::SimplePropValuePair(COSNameID name, const vqArray_tag* value)
    : PropValuePair(std::move(name))
    , rawValue_(value)
    , defaultOrFactory_(isDefaultOrFactoryText(value))
{
}

SimplePropValuePair::~SimplePropValuePair()
{
    releaseConverted(convertedValue_, convertedType_);
}

const vqArray_tag* SimplePropValuePair::getRawValue(int) const
{
    return rawValue_;
}

bool SimplePropValuePair::isValueDefaultOrFactory(int) const
{
    return defaultOrFactory_;
}

} // namespace tesk
