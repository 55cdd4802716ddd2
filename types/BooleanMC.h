// BooleanMC: "logical scalar" to and from environment arrays.
#pragma once

#include <tesk/COSTypeConversion.h>

namespace tesk {

/// Takes logical arrays only: the class is checked before the size.
class BooleanMC : public COSTypeConversion {
public:
    /// A new logical scalar, true for any non-zero word.
    COSValue to(COSValue value) const override;
    /// 1 for a true logical scalar, 0 for a false one.
    COSValue from(COSValue value) const override;
};

} // namespace tesk
