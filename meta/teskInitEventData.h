// teskInitEventData: the event data classes of the event package.
#pragma once

namespace tesk {

class COSPackage;

/// Adds event.EventData, event.ClassInstanceEvent, event.PropertyEvent, event.ParentEvent
/// and event.ChildEvent to the package, in that order; called once, when the package is built.
void teskInitEventData(COSPackage* eventPackage);

} // namespace tesk
