// The event package: the classes that carry event data to listeners and the listener classes,
// built in code once, the first time the class ID of event.EventData is asked for.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/COSPackage.h>

namespace tesk {

class COSPackageI;

/// The definition of the package "event": a name and a description; it loads nothing and
/// keeps the package for good.
class EventsPackageInfo final : public COSPackageInfo {
public:
    ~EventsPackageInfo() override;

    const char* getName() override { return "event"; }
    const char* getDescription() override
    {
        return "The package containing classes used in the processing of events";
    }
    void initializePackage(COSPackage*) override { }
};

/// The event package, built with its seven classes on the first call. The build is tried once:
/// a call made while it runs, or after it failed, gets the package as far as it was stored (null
/// when it failed before the package could be looked up).
COSPackageI* getEventsPackage();

/// The class ID of event.EventData; the first call builds the event package. The ID is stored
/// before the build, so a call made during the build returns it without building again.
COSNameID getEventsEventDataClassID();

} // namespace tesk
