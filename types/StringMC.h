// StringMC: "string" to and from environment arrays.
#pragma once

#include <tesk/COSTypeConversion.h>

namespace tesk {

/// Char arrays only. No array gives the null string, which leaves as an empty char array.
class StringMC : public COSTypeConversion {
public:
    COSValue to(COSValue value) const override;
    /// A new string from the utilities allocator that the value owns; out of memory raises
    /// COSOutOfMemoryException.
    COSValue from(COSValue value) const override;
};

} // namespace tesk
