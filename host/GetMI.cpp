#include "host/GetMI.h"

#include <stdexcept>

namespace tesk {

void GetMI::invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const
{
    throw std::logic_error("get is not available yet");
}

} // namespace tesk
