#include "display/EventVisitor.h"

#include "display/ListingAccess.h"

namespace tesk {

void EventVisitor::visit(COSEventInfo* event)
{
    if (eventIsAccessible(client_, classID_, event))
        kept_.push_back(event);
}

} // namespace tesk
