// MEventInfo: the description of an event declared by a class file.
#pragma once

#include <tesk/COSNameID.h>

#include "foundation/COSGenericEventI.h"

namespace tesk {

/// A generic event that also keeps the second name the file recorded for it.
class MEventInfo : public COSGenericEventI {
public:
    MEventInfo(COSString name, COSNameID eventDataClass, COSNameID secondName)
        : COSGenericEventI(std::move(name), std::move(eventDataClass))
        , secondName_(std::move(secondName))
    {
    }

    const COSNameID& getSecondName() const { return secondName_; }

private:
    COSNameID secondName_;
};

} // namespace tesk
