// SetDispGetDispBaseMI: the base of the setdisp and getdisp methods of "krsetget", which print
// the two listings.
#pragma once

#include "host/SetGetMethodInfo.h"

namespace tesk {

class SetDispGetDispBaseMI : public SetGetMethodInfo {
public:
    using SetGetMethodInfo::SetGetMethodInfo;
};

} // namespace tesk
