// EventVisitor: collects the events a class's event listing shows.
#pragma once

#include "display/ListingVisitor.h"

namespace tesk {

class COSEventInfo;

/// Over a class's event walk, keeps the events the client may listen to
/// (eventIsAccessible).
class EventVisitor : public ListingVisitor<COSEventInfo*, COSEventInfo> {
public:
    using ListingVisitor::ListingVisitor;

    void visit(COSEventInfo* event) override;

    const std::vector<COSEventInfo*>& getEvents() const { return kept_; }
};

} // namespace tesk
