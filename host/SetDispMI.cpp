#include "host/SetDispMI.h"

#include <stdexcept>

namespace tesk {

void SetDispMI::invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const
{
    throw std::logic_error("setdisp is not available yet");
}

} // namespace tesk
