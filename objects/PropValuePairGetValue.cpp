#include "objects/PropValuePair.h"

namespace tesk {

// Placeholders so the pairs link; name resolution and conversion replace them.
COSValue SimplePropValuePair::getValue(int, COSInterfacePtr, const COSClient*, bool)
{
    return COSValue();
}

COSValue MultiPropValuePair::getValue(int, COSInterfacePtr, const COSClient*, bool)
{
    return COSValue();
}

} // namespace tesk
