#include <tesk/COSEventData.h>

#include <vq/vq.h>

namespace tesk {

COSEventData::~COSEventData() = default;

void COSEventData::releaseUserData(const vqArray_tag* userData)
{
    vqDestroyArray(const_cast<vqArray_tag*>(userData));
}

} // namespace tesk
