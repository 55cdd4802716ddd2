#include "host/GetDispMI.h"

#include <stdexcept>

namespace tesk {

void GetDispMI::invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const
{
    throw std::logic_error("getdisp is not available yet");
}

} // namespace tesk
