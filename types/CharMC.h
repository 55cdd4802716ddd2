// CharMC: "char scalar" to and from environment arrays.
#pragma once

#include <tesk/COSTypeConversion.h>

namespace tesk {

/// One 16-bit character code; the size is checked before the class. Code 0 stands for no
/// character and leaves as an empty char array.
class CharMC : public COSTypeConversion {
public:
    COSValue to(COSValue value) const override;
    COSValue from(COSValue value) const override;
};

} // namespace tesk
