#include "host/SetMI.h"

#include <stdexcept>

namespace tesk {

void SetMI::invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const
{
    throw std::logic_error("set is not available yet");
}

} // namespace tesk
