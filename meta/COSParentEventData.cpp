#include <tesk/COSParentEventData.h>

namespace tesk {

// Out of line, so that the library and its callers share one type for the down-cast.
COSParentEventData::~COSParentEventData() = default;

} // namespace tesk
