// COSConstructorInfo: one call of a class's constructor.
#pragma once

#include <cstdint>

#include <tesk/COSNameID.h>
#include <tesk/Export.h>

namespace tesk {

class COSMethodInfo;
class COSValue;

/// What a constructor is called with. The object under construction travels
/// in the first output: the constructor finds it there and may replace it.
struct TESK_API COSConstructorInfo {
    COSNameID classID;
    COSMethodInfo* method = nullptr;
    std::int32_t outputCount = 0;
    COSValue* outputs = nullptr;
    std::int32_t inputCount = 0;
    const COSValue* inputs = nullptr;
};

} // namespace tesk
